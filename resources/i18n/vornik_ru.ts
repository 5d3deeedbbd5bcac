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
</TS>
