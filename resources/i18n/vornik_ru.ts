<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="zh_CN">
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
