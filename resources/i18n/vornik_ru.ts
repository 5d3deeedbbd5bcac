<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Errors</name>
    <message>
        <source>Попытка открыть несуществующий COM-порт</source>
        <translation>Попытка открыть несуществующий COM-порт</translation>
    </message>
    <message>
        <source>Порт занят другой программой</source>
        <translation>Порт занят другой программой</translation>
    </message>
    <message>
        <source>Ошибка функции SetupComm</source>
        <translation>Ошибка функции SetupComm</translation>
    </message>
    <message>
        <source>Ошибка функции SetCommState</source>
        <translation>Ошибка функции SetCommState</translation>
    </message>
    <message>
        <source>Ошибка функции SetCommTimeouts</source>
        <translation>Ошибка функции SetCommTimeouts</translation>
    </message>
    <message>
        <source>Ошибка записи в порт</source>
        <translation>Ошибка записи в порт</translation>
    </message>
    <message>
        <source>Ошибка функции GetCommModemStatus</source>
        <translation>Ошибка функции GetCommModemStatus</translation>
    </message>
    <message>
        <source>Ошибка функции EscapeCommFunction</source>
        <translation>Ошибка функции EscapeCommFunction</translation>
    </message>
    <message>
        <source>Ошибка функции PurgeComm</source>
        <translation>Ошибка функции PurgeComm</translation>
    </message>
    <message>
        <source>Нельзя менять свойство, пока порт открыт</source>
        <translation>Нельзя менять свойство, пока порт открыт</translation>
    </message>
    <message>
        <source>Ошибка обращения к системному реестру</source>
        <translation>Ошибка обращения к системному реестру</translation>
    </message>
    <message>
        <source>Ошибка чтения из порта</source>
        <translation>Ошибка чтения из порта</translation>
    </message>
    <message>
        <source>正在下载，请等待传输结束</source>
        <translation>Идёт загрузка: дождитесь конца передачи</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Устройство %1 отключено, связь через порт потеряна</source>
        <translation>Устройство %1 отключено, связь через порт потеряна</translation>
    </message>
    <message>
        <source>Нет доступа к устройству %1: у пользователя нет прав на последовательные порты. Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново</source>
        <translation>Нет доступа к устройству %1: у пользователя нет прав на последовательные порты. Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново</translation>
    </message>
    <message>
        <source>Обслуживание порта %1 прекращено из-за ошибки: %2</source>
        <translation>Обслуживание порта %1 прекращено из-за ошибки: %2</translation>
    </message>
    <message>
        <source>Порт не открыт: за %1 мс не удалось проверить, не держит ли его другая программа (просмотр %2 не закончился; возможно, не отвечает сетевая папка). Попробуйте подключиться позже</source>
        <translation>Порт не открыт: за %1 мс не удалось проверить, не держит ли его другая программа (просмотр %2 не закончился; возможно, не отвечает сетевая папка). Попробуйте подключиться позже</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>文件</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>终端窗口</source>
        <translation>Окно терминала</translation>
    </message>
    <message>
        <source>执行</source>
        <extracomment>File menu: run a command file (hidden item)</extracomment>
        <translation>Выполнить</translation>
    </message>
    <message>
        <source>创建</source>
        <extracomment>File menu: create a command file (hidden item)</extracomment>
        <translation>Создать</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Открыть...</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Сохранить...</translation>
    </message>
    <message>
        <source>打开会话日志文件夹</source>
        <translation>Открыть папку журналов сеанса</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Тесты</translation>
    </message>
    <message>
        <source>转入 &quot;T&quot; 级 (Certification test)</source>
        <extracomment>Switches the drive&apos;s diagnostic monitor to level T; the English in brackets is part of the caption</extracomment>
        <translation>Перейти на уровень &quot;T&quot; (Certification test)</translation>
    </message>
    <message>
        <source>转入 &quot;1&quot; 级 (Verifications of Memory)</source>
        <translation>Перейти на уровень &quot;1&quot; (Verifications of Memory)</translation>
    </message>
    <message>
        <source>转入 &quot;2&quot; 级 (Low level commands)</source>
        <translation>Перейти на уровень &quot;2&quot; (Low level commands)</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Команды</translation>
    </message>
    <message>
        <source>ROM 型号与版本</source>
        <translation>Модель и версия ROM</translation>
    </message>
    <message>
        <source>配置跳线</source>
        <translation>Конфигурация перемычек</translation>
    </message>
    <message>
        <source>工厂测试...</source>
        <translation>Заводской тест...</translation>
    </message>
    <message>
        <source>选择磁头...</source>
        <translation>Выбор головок...</translation>
    </message>
    <message>
        <source>解开主轴</source>
        <translation>Освободить шпиндель</translation>
    </message>
    <message>
        <source>停止主轴电机</source>
        <translation>Остановить двигатель шпинделя</translation>
    </message>
    <message>
        <source>选择驱动器类型</source>
        <translation>Выбрать тип накопителя</translation>
    </message>
    <message>
        <source>记录驱动器类型</source>
        <translation>Записать тип накопителя</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>启动 Seagate SELFSCAN</source>
        <translation>Запустить Seagate SELFSCAN</translation>
    </message>
    <message>
        <source>下载 ATA Overlay</source>
        <translation>Загрузить оверлей ATA</translation>
    </message>
    <message>
        <source>下载 CERT 表 到 RAM</source>
        <translation>Загрузить таблицу CERT в RAM</translation>
    </message>
    <message>
        <source>记录 RAM内容</source>
        <extracomment>Saves (records) the drive&apos;s RAM contents; no item is bound to it</extracomment>
        <translation>Записать содержимое RAM</translation>
    </message>
    <message>
        <source>在 RAM读一个系统轨道</source>
        <translation>Прочитать служебную дорожку в RAM</translation>
    </message>
    <message>
        <source>删除系统信息</source>
        <translation>Стереть служебную информацию</translation>
    </message>
    <message>
        <source>使用备份轨道覆盖FlashROM</source>
        <translation>Перезаписать FlashROM с резервной дорожки</translation>
    </message>
    <message>
        <source>使用备份轨道覆盖CERT</source>
        <translation>Перезаписать CERT с резервной дорожки</translation>
    </message>
    <message>
        <source>SMART</source>
        <translation>SMART</translation>
    </message>
    <message>
        <source>创建新的</source>
        <extracomment>SMART menu: create a new SMART attribute set on the drive</extracomment>
        <translation>Создать новые</translation>
    </message>
    <message>
        <source>升级属性</source>
        <extracomment>SMART menu: update (refresh) the SMART attributes</extracomment>
        <translation>Обновить атрибуты</translation>
    </message>
    <message>
        <source>升级版本</source>
        <extracomment>SMART menu: update the SMART version</extracomment>
        <translation>Обновить версию</translation>
    </message>
    <message>
        <source>查看属性</source>
        <translation>Просмотр атрибутов</translation>
    </message>
    <message>
        <source>启动DST短测试</source>
        <translation>Запустить короткий самотест DST</translation>
    </message>
    <message>
        <source>启动DST长测试 B</source>
        <translation>Запустить длинный самотест DST B</translation>
    </message>
    <message>
        <source>附加</source>
        <extracomment>SMART menu: submenu of additional logs</extracomment>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>G-List </source>
        <translation>G-List </translation>
    </message>
    <message>
        <source>P-List</source>
        <translation>P-List</translation>
    </message>
    <message>
        <source>Critical Event Log</source>
        <translation>Critical Event Log</translation>
    </message>
    <message>
        <source>Health Log</source>
        <translation>Health Log</translation>
    </message>
    <message>
        <source>适配</source>
        <extracomment>Menu of the adaptives (the drive&apos;s adaptive parameters)</extracomment>
        <translation>Адаптивы</translation>
    </message>
    <message>
        <source>复位参数...</source>
        <extracomment>Adaptives: reset the adaptive parameters</extracomment>
        <translation>Сбросить параметры...</translation>
    </message>
    <message>
        <source>估算偏差...</source>
        <extracomment>Adaptives: estimate the head/zone offsets</extracomment>
        <translation>Оценить смещения...</translation>
    </message>
    <message>
        <source>查看自适应设置...</source>
        <translation>Просмотр адаптивов...</translation>
    </message>
    <message>
        <source>改变自适应设置...</source>
        <translation>Изменить адаптивы...</translation>
    </message>
    <message>
        <source>列表</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>运行命令</source>
        <translation>Выполнить команду</translation>
    </message>
    <message>
        <source>删除命令</source>
        <translation>Удалить команду</translation>
    </message>
    <message>
        <source>使用组工作...</source>
        <translation>Работа с группами...</translation>
    </message>
    <message>
        <source>缺陷</source>
        <translation>Дефекты</translation>
    </message>
    <message>
        <source>开启缺陷模式</source>
        <extracomment>Defects: switch the drive into defect mode</extracomment>
        <translation>Включить режим дефектов</translation>
    </message>
    <message>
        <source>依据缺陷扇区工作...</source>
        <translation>Работа с дефектными секторами...</translation>
    </message>
    <message>
        <source>实际读/写</source>
        <extracomment>Defects: physical (actual) read/write of sectors</extracomment>
        <translation>Физическое чтение/запись</translation>
    </message>
    <message>
        <source>长读扇区</source>
        <extracomment>Defects: long read of a sector (read with ECC data)</extracomment>
        <translation>Длинное чтение сектора</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>终端图解</source>
        <translation>Схема подключения терминала</translation>
    </message>
    <message>
        <source>关于本程序</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>运行脚本…</source>
        <translation>Запустить скрипт…</translation>
    </message>
    <message>
        <source>停止脚本</source>
        <translation>Остановить скрипт</translation>
    </message>
</context>
<context>
    <name>MenuCommands</name>
    <message>
        <source>转换到级别“T”</source>
        <extracomment>Status line after a level change; the quoted letter is the level</extracomment>
        <translation>Переход на уровень «T»</translation>
    </message>
    <message>
        <source>转换到级别“1”</source>
        <translation>Переход на уровень «1»</translation>
    </message>
    <message>
        <source>转换到级别“2”</source>
        <translation>Переход на уровень «2»</translation>
    </message>
    <message>
        <source>完成后要重起硬盘！</source>
        <translation>По завершении перезапустите накопитель!</translation>
    </message>
    <message>
        <source>命令执行以后必须重起硬盘！</source>
        <translation>После выполнения команды накопитель нужно перезапустить!</translation>
    </message>
    <message>
        <source>谦虚谨慎注意！选择 Seagate selfscan 操作，在整个测试过程，硬盘要求电源支持。据硬盘的型号而异，操作有可能长达 72 小时。</source>
        <translation>Внимание! Выбран Seagate selfscan: накопителю нужно питание на всё время теста. В зависимости от модели накопителя операция может длиться до 72 часов.</translation>
    </message>
</context>
<context>
    <name>PortBox</name>
    <message>
        <source>模拟驱动器</source>
        <translation>Имитатор накопителя</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>关于程序 Vornik</source>
        <translation>О программе Vornik</translation>
    </message>
    <message>
        <source>版本: %1 rev 8</source>
        <extracomment>%1 is the program&apos;s version, such as 1.4.2.</extracomment>
        <translation>Версия: %1 rev 8</translation>
    </message>
    <message>
        <source>支持操作平台: Microsoft Windows 95/98/ME/NT/2000/XP/WinE Supported</source>
        <translation>Поддерживаемые платформы: Microsoft Windows 95/98/ME/NT/2000/XP/WinE</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>开始工厂测试</source>
        <translation>Запуск заводского теста</translation>
    </message>
    <message>
        <source>输入工厂测试号</source>
        <extracomment>The number of the drive&apos;s built-in factory test to start.</extracomment>
        <translation>Введите номер заводского теста</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TForm15</name>
    <message>
        <source>实际读/写</source>
        <translation>Чтение/запись секторов</translation>
    </message>
    <message>
        <source>坐标</source>
        <extracomment>Frame of the first sector and the number of sectors.</extracomment>
        <translation>Секторы</translation>
    </message>
    <message>
        <source>起始点</source>
        <extracomment>The first sector (its address) of the run.</extracomment>
        <translation>Первый</translation>
    </message>
    <message>
        <source>数量</source>
        <extracomment>How many sectors the run takes.</extracomment>
        <translation>Количество</translation>
    </message>
    <message>
        <source>操作类型</source>
        <translation>Операция</translation>
    </message>
    <message>
        <source>读</source>
        <extracomment>Operation choice: read the sectors.</extracomment>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>记录</source>
        <extracomment>Operation choice: write the sectors (the opposite of read).</extracomment>
        <translation>Запись</translation>
    </message>
    <message>
        <source>附加</source>
        <extracomment>Frame of the extra options of the command.</extracomment>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>关闭逻辑地址</source>
        <extracomment>Check box: switch logical (LBA) addressing off for this run.</extracomment>
        <translation>Без логической адресации</translation>
    </message>
    <message>
        <source>执行</source>
        <extracomment>Button: sends the command to the drive.</extracomment>
        <translation>Выполнить</translation>
    </message>
    <message>
        <source>终端</source>
        <extracomment>Button: opens the terminal window.</extracomment>
        <translation>Терминал</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>TForm16</name>
    <message>
        <source>长读扇区</source>
        <extracomment>Window title: reads or writes one sector long (data and ECC bytes).</extracomment>
        <translation>Длинное чтение/запись сектора</translation>
    </message>
    <message>
        <source>扇区数</source>
        <extracomment>The number (address) of the one sector, not a count.</extracomment>
        <translation>Сектор</translation>
    </message>
    <message>
        <source>读</source>
        <extracomment>Operation choice: long read.</extracomment>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>记录</source>
        <extracomment>Operation choice: long write (the opposite of read).</extracomment>
        <translation>Запись</translation>
    </message>
    <message>
        <source>执行</source>
        <extracomment>Button: sends the command to the drive.</extracomment>
        <translation>Выполнить</translation>
    </message>
    <message>
        <source>终端</source>
        <extracomment>Button: opens the terminal window.</extracomment>
        <translation>Терминал</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>TForm7</name>
    <message>
        <source>终端原理图</source>
        <extracomment>Window title: wiring diagram of the serial adapter between the PC and the drive.</extracomment>
        <translation>Схема адаптера терминала</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>TGolovka</name>
    <message>
        <source>物理磁头的选择</source>
        <translation>Выбор физической головки</translation>
    </message>
    <message>
        <source>№1 磁头</source>
        <extracomment>A physical read/write head of the drive, by its number.</extracomment>
        <translation>Головка №1</translation>
    </message>
    <message>
        <source>№3 磁头</source>
        <translation>Головка №3</translation>
    </message>
    <message>
        <source>№2 磁头</source>
        <translation>Головка №2</translation>
    </message>
    <message>
        <source>№4 磁头</source>
        <translation>Головка №4</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>加载 Overlay覆盖...</source>
        <translation>Загрузка оверлея...</translation>
    </message>
    <message>
        <source>加载工厂 Overlay 覆盖<byte value="x7"/>...</source>
        <translation>Заводской оверлей загружен<byte value="x7"/>...</translation>
    </message>
    <message>
        <source>加载 CERT Table...</source>
        <translation>Загрузка таблицы CERT...</translation>
    </message>
    <message>
        <source>加载工厂 CERT Table...</source>
        <translation>Заводская таблица CERT загружена...</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Set RTS</source>
        <translation>Set RTS</translation>
    </message>
    <message>
        <source>Set DTR</source>
        <translation>Set DTR</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>CR+LF</source>
        <translation>CR+LF</translation>
    </message>
    <message>
        <source>终端</source>
        <translation>Терминал</translation>
    </message>
    <message>
        <source>程序正常启动</source>
        <translation>Программа запущена нормально</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Скорость передачи «%1» не поддерживается портом</source>
        <translation>Скорость передачи «%1» не поддерживается портом</translation>
    </message>
    <message>
        <source>已经安装连接，终端等待输入命令</source>
        <translation>Соединение установлено, терминал ждёт команду</translation>
    </message>
    <message>
        <source>%1 — 会话日志：%2</source>
        <extracomment>%1: the status text of the connect, %2: the session log&apos;s file</extracomment>
        <translation>%1 — журнал сеанса: %2</translation>
    </message>
    <message>
        <source>连接已经断开</source>
        <translation>Соединение разорвано</translation>
    </message>
    <message>
        <source>更改工作端口</source>
        <translation>Рабочий порт изменён</translation>
    </message>
    <message>
        <source>连接已经恢复（%1），终端等待输入命令</source>
        <extracomment>%1: the port the connection resumed on</extracomment>
        <translation>Соединение восстановлено (%1), терминал ждёт команду</translation>
    </message>
    <message>
        <source>正在下载，请等待传输结束</source>
        <translation>Идёт загрузка: дождитесь конца передачи</translation>
    </message>
    <message>
        <source>命令已经发出</source>
        <translation>Команда отправлена</translation>
    </message>
    <message>
        <source>终端是空的</source>
        <translation>Терминал очищен</translation>
    </message>
    <message>
        <source>Скорость передачи данных изменена</source>
        <translation>Скорость передачи данных изменена</translation>
    </message>
    <message>
        <source>Скорость порта не изменена (%1 бит/с): для «%2» у накопителя нет команды</source>
        <extracomment>%1: the rate in force in bit/s, %2: the rate the operator asked for</extracomment>
        <translation>Скорость порта не изменена (%1 бит/с): для «%2» у накопителя нет команды</translation>
    </message>
    <message>
        <source>下载已取消</source>
        <translation>Загрузка отменена</translation>
    </message>
    <message>
        <source>下载已停止</source>
        <translation>Загрузка остановлена</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Загрузка не удалась</translation>
    </message>
    <message>
        <source>正在下载，传输结束后程序将关闭</source>
        <translation>Идёт загрузка: программа закроется по окончании передачи</translation>
    </message>
    <message>
        <source>驱动器仍在等待文件：发送其他命令前，请给驱动器断电再上电，或等待其加载程序超时</source>
        <translation>Накопитель всё ещё ждёт файл: перед другими командами выключите и включите питание накопителя или дождитесь тайм-аута его загрузчика</translation>
    </message>
    <message>
        <source>, 剩余 </source>
        <extracomment>Progress bar: before the time left of a download</extracomment>
        <translation>, осталось </translation>
    </message>
    <message>
        <source> 天 </source>
        <extracomment>Progress bar: time left, &quot;N days M hours&quot;</extracomment>
        <translation> дн. </translation>
    </message>
    <message>
        <source> 小时</source>
        <translation> ч</translation>
    </message>
    <message>
        <source>在当前数据块之后停止发送。驱动器仍在等待文件的其余部分</source>
        <translation>Прекращает передачу после текущего блока. Накопитель продолжит ждать остаток файла</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds files that the file dialog cannot show: their names are not valid in the system&apos;s encoding (UTF-8), as with names unpacked from a Windows archive. Choose one to send under its name exactly as it is stored, or cancel; to see the file in the dialog, rename it (for example: convmv -f GBK -t UTF-8 --notest NAME).</source>
        <extracomment>%1: a folder; convmv is a command and stays as it is</extracomment>
        <translation>Папка «%1» содержит файлы, которые диалог выбора файла не может показать: их имена недопустимы в кодировке системы (UTF-8), как у имён, распакованных из архива Windows. Выберите файл, чтобы отправить его под именем ровно в том виде, как оно хранится, или отмените; чтобы увидеть файл в диалоге, переименуйте его (например: convmv -f GBK -t UTF-8 --notest NAME).</translation>
    </message>
    <message>
        <source>-- %1：%2</source>
        <extracomment>A note in the console: %1 how the download ended, %2 what the drive waits for</extracomment>
        <translation>-- %1: %2</translation>
    </message>
    <message>
        <source>保存命令文件</source>
        <translation>Сохранить файл команд</translation>
    </message>
    <message>
        <source>命令文件 (*.cmd)</source>
        <translation>Файлы команд (*.cmd)</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>界面语言将在下次启动程序时更改。</source>
        <translation>Язык интерфейса сменится при следующем запуске программы.</translation>
    </message>
    <message>
        <source>会话日志文件夹无法创建：</source>
        <translation>Папку журналов сеанса не удалось создать: </translation>
    </message>
    <message>
        <source>没有文件管理器可以打开会话日志文件夹（%1）</source>
        <translation>Нет файлового менеджера, чтобы открыть папку журналов сеанса (%1)</translation>
    </message>
    <message>
        <source>会话日志已停止：%1</source>
        <translation>Журнал сеанса остановлен: %1</translation>
    </message>
    <message>
        <source>会话日志已停止，本次连接不再记录，连接照常继续。
%1</source>
        <translation>Журнал сеанса остановлен: это соединение больше не записывается и продолжается как обычно.
%1</translation>
    </message>
    <message>
        <source>脚本正在运行，请先停止脚本</source>
        <translation>Выполняется скрипт: сначала остановите его</translation>
    </message>
    <message>
        <source>远程：%1</source>
        <translation>Клиенты: %1</translation>
    </message>
    <message>
        <source>远程客户端 %1 已连接（%2）</source>
        <translation>Удалённый клиент %1 подключился (%2)</translation>
    </message>
    <message>
        <source>远程客户端 %1 已断开</source>
        <translation>Удалённый клиент %1 отключился</translation>
    </message>
    <message>
        <source>请先连接端口，再运行脚本</source>
        <translation>Подключите порт, прежде чем запускать скрипт</translation>
    </message>
    <message>
        <source>上一个脚本尚未结束</source>
        <translation>Предыдущий скрипт ещё не завершён</translation>
    </message>
    <message>
        <source>脚本无法运行：%1</source>
        <translation>Скрипт не может быть запущен: %1</translation>
    </message>
    <message>
        <source>脚本正在运行：%1</source>
        <translation>Выполняется скрипт: %1</translation>
    </message>
    <message>
        <source>脚本已停止：%1</source>
        <translation>Скрипт остановлен: %1</translation>
    </message>
    <message>
        <source>脚本失败：%1: %2</source>
        <translation>Скрипт завершился с ошибкой: %1: %2</translation>
    </message>
    <message>
        <source>脚本已结束：%1</source>
        <translation>Скрипт завершён: %1</translation>
    </message>
    <message>
        <source>脚本失败：%1</source>
        <translation>Скрипт завершился с ошибкой: %1</translation>
    </message>
</context>
<context>
    <name>Tadaptiv_nastr</name>
    <message>
        <source>更改适配器设置</source>
        <extracomment>适配器 here means the drive&apos;s adaptives (adaptive parameters), not an adapter.</extracomment>
        <translation>Изменение адаптива</translation>
    </message>
    <message>
        <source>磁头号  </source>
        <extracomment>A read/write head, by its number.</extracomment>
        <translation>Номер головки</translation>
    </message>
    <message>
        <source>区段号  </source>
        <extracomment>A recording zone of the platter, by its number.</extracomment>
        <translation>Номер зоны</translation>
    </message>
    <message>
        <source>编辑选项  </source>
        <extracomment>Which adaptive parameter of the zone is changed (its number).</extracomment>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>参数值  </source>
        <extracomment>The new value of that adaptive parameter.</extracomment>
        <translation>Значение</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Tadaptiv_sbros</name>
    <message>
        <source>复位适配器...</source>
        <extracomment>适配器 here means the drive&apos;s adaptives (adaptive parameters), not an adapter.</extracomment>
        <translation>Сброс адаптивов...</translation>
    </message>
    <message>
        <source>参数的选择</source>
        <extracomment>Frame of the two choices: which adaptives to reset.</extracomment>
        <translation>Сбрасываемые адаптивы</translation>
    </message>
    <message>
        <source>重置所有参数</source>
        <extracomment>Reset all adaptives of the drive.</extracomment>
        <translation>Сбросить все адаптивы</translation>
    </message>
    <message>
        <source>选择较轻选项</source>
        <extracomment>Reset only the adaptives of the zone and head entered below.</extracomment>
        <translation>Только зону и головку ниже</translation>
    </message>
    <message>
        <source>抽样参数</source>
        <extracomment>Frame of the zone and head entries of a partial reset.</extracomment>
        <translation>Зона и головка</translation>
    </message>
    <message>
        <source>区段号   </source>
        <extracomment>A recording zone of the platter, by its number.</extracomment>
        <translation>Номер зоны</translation>
    </message>
    <message>
        <source>磁头号   </source>
        <extracomment>A read/write head, by its number.</extracomment>
        <translation>Номер головки</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Tadaptiv_smechenie</name>
    <message>
        <source>尺寸偏差读/写</source>
        <extracomment>Window title: measuring a head&apos;s read/write offset (an adaptive).</extracomment>
        <translation>Смещение чтения/записи</translation>
    </message>
    <message>
        <source>磁头号   </source>
        <extracomment>A read/write head, by its number.</extracomment>
        <translation>Номер головки</translation>
    </message>
    <message>
        <source>区段号   </source>
        <extracomment>A recording zone of the platter, by its number.</extracomment>
        <translation>Номер зоны</translation>
    </message>
    <message>
        <source>从开始处执行测量数据</source>
        <extracomment>Measure the offset from the start of the zone.</extracomment>
        <translation>Измерять от начала зоны</translation>
    </message>
    <message>
        <source>从区域结束处保留数据</source>
        <extracomment>Measure the offset from the end of the zone.</extracomment>
        <translation>Измерять от конца зоны</translation>
    </message>
    <message>
        <source>注意！默认情况所有被选中的区段    </source>
        <extracomment>Note under the choices: by default every zone is taken.</extracomment>
        <translation>Внимание! По умолчанию берутся все зоны</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Tcommand</name>
    <message>
        <source>运行命令</source>
        <extracomment>Window title: one entry of the list of named commands.</extracomment>
        <translation>Выполнить команду</translation>
    </message>
    <message>
        <source>队列名</source>
        <extracomment>The name of a command in the command list.</extracomment>
        <translation>Имя</translation>
    </message>
    <message>
        <source>队列</source>
        <extracomment>The command text of the list entry, as sent to the drive.</extracomment>
        <translation>Команда</translation>
    </message>
    <message>
        <source>依从的水平</source>
        <extracomment>The drive&apos;s command level that the command needs.</extracomment>
        <translation>Нужный уровень</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Tcommand2</name>
    <message>
        <source>插入记录</source>
        <translation>Вставить запись</translation>
    </message>
    <message>
        <source>删除记录</source>
        <translation>Удалить запись</translation>
    </message>
    <message>
        <source>编辑记录</source>
        <translation>Изменить запись</translation>
    </message>
    <message>
        <source>提交编辑</source>
        <translation>Сохранить изменения</translation>
    </message>
    <message>
        <source>取消编辑</source>
        <translation>Отменить изменения</translation>
    </message>
    <message>
        <source>队列名</source>
        <extracomment>Column: the name of a command in the command list (field NAME).</extracomment>
        <translation>Имя</translation>
    </message>
    <message>
        <source>队列</source>
        <extracomment>Column: the command text sent to the drive (field COMAND).</extracomment>
        <translation>Команда</translation>
    </message>
    <message>
        <source>水平</source>
        <extracomment>Column: the drive&apos;s command level the command needs (field UROVEN).</extracomment>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>工作于队列</source>
        <extracomment>Window title: the list of named commands.</extracomment>
        <translation>Список команд</translation>
    </message>
    <message>
        <source>增加</source>
        <extracomment>Button: adds a command to the list.</extracomment>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>保存</source>
        <extracomment>Button: saves the list.</extracomment>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>Tgolovka2</name>
    <message>
        <source>定位磁头</source>
        <translation>Позиционирование головки</translation>
    </message>
    <message>
        <source>选择磁头和进入的磁道号</source>
        <extracomment>First line of the prompt; the next line ends it.</extracomment>
        <translation>Выберите головку и введите дорожку,</translation>
    </message>
    <message>
        <source>它应置于</source>
        <extracomment>Ends the prompt of the line above: the track the head is to be placed on.</extracomment>
        <translation>на которую её поставить</translation>
    </message>
    <message>
        <source>磁头</source>
        <extracomment>A read/write head (its number).</extracomment>
        <translation>Головка</translation>
    </message>
    <message>
        <source>磁道</source>
        <extracomment>A track (cylinder position) of the platter.</extracomment>
        <translation>Дорожка</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Tgolovki</name>
    <message>
        <source>选择HDD的类型</source>
        <translation>Выбор типа накопителя</translation>
    </message>
    <message>
        <source>驱动器内的磁头数</source>
        <extracomment>How many read/write heads the drive has.</extracomment>
        <translation>Головок в накопителе</translation>
    </message>
    <message>
        <source>一个</source>
        <extracomment>Number of heads: one.</extracomment>
        <translation>Одна</translation>
    </message>
    <message>
        <source>两个</source>
        <extracomment>Number of heads: two.</extracomment>
        <translation>Две</translation>
    </message>
    <message>
        <source>三个</source>
        <extracomment>Number of heads: three.</extracomment>
        <translation>Три</translation>
    </message>
    <message>
        <source>四个</source>
        <extracomment>Number of heads: four.</extracomment>
        <translation>Четыре</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Tsector</name>
    <message>
        <source>操作缺陷扇区</source>
        <extracomment>Window title: adding sectors to or removing them from the defect list.</extracomment>
        <translation>Дефектные секторы</translation>
    </message>
    <message>
        <source>选择扇区</source>
        <extracomment>Frame of the sector entry.</extracomment>
        <translation>Сектор</translation>
    </message>
    <message>
        <source>输入扇区数   </source>
        <extracomment>The number (address) of a sector, not a count.</extracomment>
        <translation>Номер сектора</translation>
    </message>
    <message>
        <source>操作选择</source>
        <translation>Операция</translation>
    </message>
    <message>
        <source>增加到可重分配缺陷表</source>
        <extracomment>Add the sector to the defect list of sectors to reallocate.</extracomment>
        <translation>Добавить в список дефектов для переназначения</translation>
    </message>
    <message>
        <source>在缺陷表中增加不确定扇区</source>
        <extracomment>Add the sector to the defect list as a suspect (uncertain) sector.</extracomment>
        <translation>Добавить в список дефектов как сомнительный</translation>
    </message>
    <message>
        <source>在缺陷表中去除不确定扇区</source>
        <extracomment>Remove the suspect (uncertain) sector from the defect list.</extracomment>
        <translation>Удалить сомнительный сектор из списка дефектов</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>缺陷页(另外的操作)</source>
        <extracomment>Frame of the operations on the whole defect list.</extracomment>
        <translation>Список дефектов (весь список)</translation>
    </message>
    <message>
        <source>重新初始化</source>
        <extracomment>Button: re-initialises the defect list.</extracomment>
        <translation>Инициализировать</translation>
    </message>
    <message>
        <source>消除所有缺陷</source>
        <extracomment>Button: clears every defect from the defect list.</extracomment>
        <translation>Очистить все дефекты</translation>
    </message>
</context>
<context>
    <name>Tterminal_window</name>
    <message>
        <source>终端窗口</source>
        <translation>Окно терминала</translation>
    </message>
    <message>
        <source>发送</source>
        <extracomment>Button: sends the input line to the drive.</extracomment>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>按 Ctrl+Z 唤醒驱动器</source>
        <extracomment>Shown in the empty console; Ctrl+Z stays as it is.</extracomment>
        <translation>Ctrl+Z будит накопитель</translation>
    </message>
    <message>
        <source>连接时打开终端窗口</source>
        <translation>Открывать окно терминала при подключении</translation>
    </message>
    <message>
        <source>取消</source>
        <extracomment>Button: clears the console (the text the drive sent); it cancels nothing.</extracomment>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>查找</source>
        <extracomment>Placeholder of the search field over the console.</extracomment>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Enter: 下一个  Shift+Enter: 上一个  Esc: 关闭</source>
        <translation>Enter: следующее  Shift+Enter: предыдущее  Esc: закрыть</translation>
    </message>
</context>
<context>
    <name>Tuserlevel</name>
    <message>
        <source>转换...</source>
        <extracomment>Window title: switch the drive to another command level.</extracomment>
        <translation>Смена уровня...</translation>
    </message>
    <message>
        <source>执行到驱动器的装换</source>
        <extracomment>First line of the prompt; the next line ends it.</extracomment>
        <translation>Перевести накопитель</translation>
    </message>
    <message>
        <source>一个用户指定水平</source>
        <extracomment>Ends the prompt of the line above; 水平 is the drive&apos;s command level.</extracomment>
        <translation>на уровень, указанный ниже:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>console::ConsoleBuffer</name>
    <message>
        <source>…… 略去 %1 行（接收快于显示） ……</source>
        <extracomment>A line in the console: %1 received lines were left out of the view</extracomment>
        <translation>…… пропущено строк: %1 (приём быстрее показа) ……</translation>
    </message>
</context>
<context>
    <name>console::ConsoleView</name>
    <message>
        <source>显示接收时间</source>
        <translation>Показывать время приёма</translation>
    </message>
    <message>
        <source>十六进制显示</source>
        <translation>Шестнадцатеричный вид</translation>
    </message>
    <message>
        <source>▼ 下面有新行 (End)</source>
        <extracomment>Mark over the view while new lines wait below; End is the key</extracomment>
        <translation>▼ Ниже новые строки (End)</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>查找…</source>
        <translation>Найти…</translation>
    </message>
    <message>
        <source>清除</source>
        <extracomment>Context menu: empties the console</extracomment>
        <translation>Очистить</translation>
    </message>
</context>
<context>
    <name>vcl</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>vcl::ConsoleKeys</name>
    <message>
        <source>Enter：发送本行（以 CR 结尾）
Ctrl+Z：发送字节 26，唤醒驱动器终端
Ctrl+C：未选中文字时发送字节 3，中断驱动器当前操作</source>
        <extracomment>Tool tip of the terminal&apos;s input line; the key names stay as they are.</extracomment>
        <translation>Enter: отправить строку (с CR в конце)
Ctrl+Z: отправить байт 26, пробуждающий терминал накопителя
Ctrl+C: без выделенного текста отправить байт 3, прерывающий текущую операцию накопителя</translation>
    </message>
</context>
</TS>
