<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Errors</name>
    <message>
        <source>Попытка открыть несуществующий COM-порт</source>
        <translation>Attempt to open a COM port that does not exist</translation>
    </message>
    <message>
        <source>Порт занят другой программой</source>
        <translation>The port is in use by another program</translation>
    </message>
    <message>
        <source>Ошибка функции SetupComm</source>
        <translation>SetupComm function failed</translation>
    </message>
    <message>
        <source>Ошибка функции SetCommState</source>
        <translation>SetCommState function failed</translation>
    </message>
    <message>
        <source>Ошибка функции SetCommTimeouts</source>
        <translation>SetCommTimeouts function failed</translation>
    </message>
    <message>
        <source>Ошибка записи в порт</source>
        <translation>Error writing to the port</translation>
    </message>
    <message>
        <source>Ошибка функции GetCommModemStatus</source>
        <translation>GetCommModemStatus function failed</translation>
    </message>
    <message>
        <source>Ошибка функции EscapeCommFunction</source>
        <translation>EscapeCommFunction function failed</translation>
    </message>
    <message>
        <source>Ошибка функции PurgeComm</source>
        <translation>PurgeComm function failed</translation>
    </message>
    <message>
        <source>Нельзя менять свойство, пока порт открыт</source>
        <translation>A property cannot be changed while the port is open</translation>
    </message>
    <message>
        <source>Ошибка обращения к системному реестру</source>
        <translation>Error accessing the system registry</translation>
    </message>
    <message>
        <source>Ошибка чтения из порта</source>
        <translation>Error reading from the port</translation>
    </message>
    <message>
        <source>正在下载，请等待传输结束</source>
        <translation>Downloading: wait for the transfer to end</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Устройство %1 отключено, связь через порт потеряна</source>
        <translation>Device %1 was unplugged; the connection is lost</translation>
    </message>
    <message>
        <source>Нет доступа к устройству %1: у пользователя нет прав на последовательные порты. Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново</source>
        <translation>No access to the device %1: the user has no rights to the serial ports. Add the user to the group dialout (sudo usermod -aG dialout $USER) and log in again</translation>
    </message>
    <message>
        <source>Обслуживание порта %1 прекращено из-за ошибки: %2</source>
        <translation>Serving the port %1 stopped on an error: %2</translation>
    </message>
    <message>
        <source>Порт не открыт: за %1 мс не удалось проверить, не держит ли его другая программа (просмотр %2 не закончился; возможно, не отвечает сетевая папка). Попробуйте подключиться позже</source>
        <translation>The port was not opened: in %1 ms it could not be checked whether another program holds it (the look through %2 did not finish; a network folder may not answer). Try to connect later</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>终端窗口</source>
        <translation>Terminal window</translation>
    </message>
    <message>
        <source>执行</source>
        <extracomment>File menu: run a command file (hidden item)</extracomment>
        <translation>Run</translation>
    </message>
    <message>
        <source>创建</source>
        <extracomment>File menu: create a command file (hidden item)</extracomment>
        <translation>Create</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>打开会话日志文件夹</source>
        <translation>Open session log folder</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>转入 &quot;T&quot; 级 (Certification test)</source>
        <extracomment>Switches the drive&apos;s diagnostic monitor to level T; the English in brackets is part of the caption</extracomment>
        <translation>Go to level &quot;T&quot; (Certification test)</translation>
    </message>
    <message>
        <source>转入 &quot;1&quot; 级 (Verifications of Memory)</source>
        <translation>Go to level &quot;1&quot; (Verifications of Memory)</translation>
    </message>
    <message>
        <source>转入 &quot;2&quot; 级 (Low level commands)</source>
        <translation>Go to level &quot;2&quot; (Low level commands)</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>ROM 型号与版本</source>
        <translation>ROM model and version</translation>
    </message>
    <message>
        <source>配置跳线</source>
        <translation>Jumper configuration</translation>
    </message>
    <message>
        <source>工厂测试...</source>
        <translation>Factory test...</translation>
    </message>
    <message>
        <source>选择磁头...</source>
        <translation>Select heads...</translation>
    </message>
    <message>
        <source>解开主轴</source>
        <translation>Release the spindle</translation>
    </message>
    <message>
        <source>停止主轴电机</source>
        <translation>Stop the spindle motor</translation>
    </message>
    <message>
        <source>选择驱动器类型</source>
        <translation>Select drive type</translation>
    </message>
    <message>
        <source>记录驱动器类型</source>
        <translation>Save drive type</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operations</translation>
    </message>
    <message>
        <source>启动 Seagate SELFSCAN</source>
        <translation>Start Seagate SELFSCAN</translation>
    </message>
    <message>
        <source>下载 ATA Overlay</source>
        <translation>Download ATA overlay</translation>
    </message>
    <message>
        <source>下载 CERT 表 到 RAM</source>
        <translation>Download CERT table to RAM</translation>
    </message>
    <message>
        <source>记录 RAM内容</source>
        <extracomment>Saves (records) the drive&apos;s RAM contents; no item is bound to it</extracomment>
        <translation>Save RAM contents</translation>
    </message>
    <message>
        <source>在 RAM读一个系统轨道</source>
        <translation>Read a system track into RAM</translation>
    </message>
    <message>
        <source>删除系统信息</source>
        <translation>Erase system information</translation>
    </message>
    <message>
        <source>使用备份轨道覆盖FlashROM</source>
        <translation>Overwrite FlashROM from the backup track</translation>
    </message>
    <message>
        <source>使用备份轨道覆盖CERT</source>
        <translation>Overwrite CERT from the backup track</translation>
    </message>
    <message>
        <source>SMART</source>
        <translation>SMART</translation>
    </message>
    <message>
        <source>创建新的</source>
        <extracomment>SMART menu: create a new SMART attribute set on the drive</extracomment>
        <translation>Create new</translation>
    </message>
    <message>
        <source>升级属性</source>
        <extracomment>SMART menu: update (refresh) the SMART attributes</extracomment>
        <translation>Update attributes</translation>
    </message>
    <message>
        <source>升级版本</source>
        <extracomment>SMART menu: update the SMART version</extracomment>
        <translation>Update version</translation>
    </message>
    <message>
        <source>查看属性</source>
        <translation>View attributes</translation>
    </message>
    <message>
        <source>启动DST短测试</source>
        <translation>Start DST short self test</translation>
    </message>
    <message>
        <source>启动DST长测试 B</source>
        <translation>Start DST long self test B</translation>
    </message>
    <message>
        <source>附加</source>
        <extracomment>SMART menu: submenu of additional logs</extracomment>
        <translation>Additional</translation>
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
        <translation>Adaptives</translation>
    </message>
    <message>
        <source>复位参数...</source>
        <extracomment>Adaptives: reset the adaptive parameters</extracomment>
        <translation>Reset parameters...</translation>
    </message>
    <message>
        <source>估算偏差...</source>
        <extracomment>Adaptives: estimate the head/zone offsets</extracomment>
        <translation>Estimate offsets...</translation>
    </message>
    <message>
        <source>查看自适应设置...</source>
        <translation>View adaptives...</translation>
    </message>
    <message>
        <source>改变自适应设置...</source>
        <translation>Change adaptives...</translation>
    </message>
    <message>
        <source>列表</source>
        <translation>List</translation>
    </message>
    <message>
        <source>运行命令</source>
        <translation>Run command</translation>
    </message>
    <message>
        <source>删除命令</source>
        <translation>Delete command</translation>
    </message>
    <message>
        <source>使用组工作...</source>
        <translation>Work with groups...</translation>
    </message>
    <message>
        <source>缺陷</source>
        <translation>Defects</translation>
    </message>
    <message>
        <source>开启缺陷模式</source>
        <extracomment>Defects: switch the drive into defect mode</extracomment>
        <translation>Enter defect mode</translation>
    </message>
    <message>
        <source>依据缺陷扇区工作...</source>
        <translation>Work on defective sectors...</translation>
    </message>
    <message>
        <source>实际读/写</source>
        <extracomment>Defects: physical (actual) read/write of sectors</extracomment>
        <translation>Physical read/write</translation>
    </message>
    <message>
        <source>长读扇区</source>
        <extracomment>Defects: long read of a sector (read with ECC data)</extracomment>
        <translation>Long read of a sector</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>终端图解</source>
        <translation>Terminal wiring diagram</translation>
    </message>
    <message>
        <source>关于本程序</source>
        <translation>About this program</translation>
    </message>
    <message>
        <source>运行脚本…</source>
        <translation>Run script…</translation>
    </message>
    <message>
        <source>停止脚本</source>
        <translation>Stop script</translation>
    </message>
</context>
<context>
    <name>MenuCommands</name>
    <message>
        <source>转换到级别“T”</source>
        <extracomment>Status line after a level change; the quoted letter is the level</extracomment>
        <translation>Switched to level “T”</translation>
    </message>
    <message>
        <source>转换到级别“1”</source>
        <translation>Switched to level “1”</translation>
    </message>
    <message>
        <source>转换到级别“2”</source>
        <translation>Switched to level “2”</translation>
    </message>
    <message>
        <source>完成后要重起硬盘！</source>
        <translation>Restart the drive when it is done!</translation>
    </message>
    <message>
        <source>命令执行以后必须重起硬盘！</source>
        <translation>The drive must be restarted after this command!</translation>
    </message>
    <message>
        <source>谦虚谨慎注意！选择 Seagate selfscan 操作，在整个测试过程，硬盘要求电源支持。据硬盘的型号而异，操作有可能长达 72 小时。</source>
        <translation>Caution! Seagate selfscan is chosen: the drive needs power throughout the test. Depending on the drive model, it may take up to 72 hours.</translation>
    </message>
</context>
<context>
    <name>PortBox</name>
    <message>
        <source>模拟驱动器</source>
        <translation>Simulated drive</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>关于程序 Vornik</source>
        <translation>About Vornik</translation>
    </message>
    <message>
        <source>版本: %1 rev 8</source>
        <extracomment>%1 is the program&apos;s version, such as 1.4.2.</extracomment>
        <translation>Version: %1 rev 8</translation>
    </message>
    <message>
        <source>支持操作平台: Microsoft Windows 95/98/ME/NT/2000/XP/WinE Supported</source>
        <translation>Supported platforms: Microsoft Windows 95/98/ME/NT/2000/XP/WinE</translation>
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
        <translation>Start Factory Test</translation>
    </message>
    <message>
        <source>输入工厂测试号</source>
        <extracomment>The number of the drive&apos;s built-in factory test to start.</extracomment>
        <translation>Enter the factory test number</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TForm15</name>
    <message>
        <source>实际读/写</source>
        <translation>Sector Read/Write</translation>
    </message>
    <message>
        <source>坐标</source>
        <extracomment>Frame of the first sector and the number of sectors.</extracomment>
        <translation>Sectors</translation>
    </message>
    <message>
        <source>起始点</source>
        <extracomment>The first sector (its address) of the run.</extracomment>
        <translation>First</translation>
    </message>
    <message>
        <source>数量</source>
        <extracomment>How many sectors the run takes.</extracomment>
        <translation>Count</translation>
    </message>
    <message>
        <source>操作类型</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>读</source>
        <extracomment>Operation choice: read the sectors.</extracomment>
        <translation>Read</translation>
    </message>
    <message>
        <source>记录</source>
        <extracomment>Operation choice: write the sectors (the opposite of read).</extracomment>
        <translation>Write</translation>
    </message>
    <message>
        <source>附加</source>
        <extracomment>Frame of the extra options of the command.</extracomment>
        <translation>Options</translation>
    </message>
    <message>
        <source>关闭逻辑地址</source>
        <extracomment>Check box: switch logical (LBA) addressing off for this run.</extracomment>
        <translation>Logical addressing off</translation>
    </message>
    <message>
        <source>执行</source>
        <extracomment>Button: sends the command to the drive.</extracomment>
        <translation>Run</translation>
    </message>
    <message>
        <source>终端</source>
        <extracomment>Button: opens the terminal window.</extracomment>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TForm16</name>
    <message>
        <source>长读扇区</source>
        <extracomment>Window title: reads or writes one sector long (data and ECC bytes).</extracomment>
        <translation>Long Sector Read/Write</translation>
    </message>
    <message>
        <source>扇区数</source>
        <extracomment>The number (address) of the one sector, not a count.</extracomment>
        <translation>Sector</translation>
    </message>
    <message>
        <source>读</source>
        <extracomment>Operation choice: long read.</extracomment>
        <translation>Read</translation>
    </message>
    <message>
        <source>记录</source>
        <extracomment>Operation choice: long write (the opposite of read).</extracomment>
        <translation>Write</translation>
    </message>
    <message>
        <source>执行</source>
        <extracomment>Button: sends the command to the drive.</extracomment>
        <translation>Run</translation>
    </message>
    <message>
        <source>终端</source>
        <extracomment>Button: opens the terminal window.</extracomment>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TForm7</name>
    <message>
        <source>终端原理图</source>
        <extracomment>Window title: wiring diagram of the serial adapter between the PC and the drive.</extracomment>
        <translation>Terminal Adapter Schematic</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TGolovka</name>
    <message>
        <source>物理磁头的选择</source>
        <translation>Physical Head Selection</translation>
    </message>
    <message>
        <source>№1 磁头</source>
        <extracomment>A physical read/write head of the drive, by its number.</extracomment>
        <translation>Head №1</translation>
    </message>
    <message>
        <source>№3 磁头</source>
        <translation>Head №3</translation>
    </message>
    <message>
        <source>№2 磁头</source>
        <translation>Head №2</translation>
    </message>
    <message>
        <source>№4 磁头</source>
        <translation>Head №4</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>加载 Overlay覆盖...</source>
        <translation>Loading the overlay...</translation>
    </message>
    <message>
        <source>加载工厂 Overlay 覆盖<byte value="x7"/>...</source>
        <translation>Factory overlay loaded<byte value="x7"/>...</translation>
    </message>
    <message>
        <source>加载 CERT Table...</source>
        <translation>Loading the CERT table...</translation>
    </message>
    <message>
        <source>加载工厂 CERT Table...</source>
        <translation>Factory CERT table loaded...</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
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
        <translation>Send</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>CR+LF</source>
        <translation>CR+LF</translation>
    </message>
    <message>
        <source>终端</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>程序正常启动</source>
        <translation>Program started normally</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Скорость передачи «%1» не поддерживается портом</source>
        <translation>The port does not support the rate “%1”</translation>
    </message>
    <message>
        <source>已经安装连接，终端等待输入命令</source>
        <translation>Connected; the terminal waits for a command</translation>
    </message>
    <message>
        <source>%1 — 会话日志：%2</source>
        <extracomment>%1: the status text of the connect, %2: the session log&apos;s file</extracomment>
        <translation>%1 — session log: %2</translation>
    </message>
    <message>
        <source>连接已经断开</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>更改工作端口</source>
        <translation>Working port changed</translation>
    </message>
    <message>
        <source>连接已经恢复（%1），终端等待输入命令</source>
        <extracomment>%1: the port the connection resumed on</extracomment>
        <translation>Connection restored (%1); the terminal waits for a command</translation>
    </message>
    <message>
        <source>正在下载，请等待传输结束</source>
        <translation>Downloading: wait for the transfer to end</translation>
    </message>
    <message>
        <source>命令已经发出</source>
        <translation>Command sent</translation>
    </message>
    <message>
        <source>终端是空的</source>
        <translation>Terminal cleared</translation>
    </message>
    <message>
        <source>Скорость передачи данных изменена</source>
        <translation>Data rate changed</translation>
    </message>
    <message>
        <source>Скорость порта не изменена (%1 бит/с): для «%2» у накопителя нет команды</source>
        <extracomment>%1: the rate in force in bit/s, %2: the rate the operator asked for</extracomment>
        <translation>Port rate unchanged (%1 bit/s): the drive has no command for “%2”</translation>
    </message>
    <message>
        <source>下载已取消</source>
        <translation>Download cancelled</translation>
    </message>
    <message>
        <source>下载已停止</source>
        <translation>Download stopped</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>正在下载，传输结束后程序将关闭</source>
        <translation>Downloading: the program closes when the transfer ends</translation>
    </message>
    <message>
        <source>驱动器仍在等待文件：发送其他命令前，请给驱动器断电再上电，或等待其加载程序超时</source>
        <translation>The drive still waits for the file: before sending other commands, power the drive off and on, or wait for its loader to time out</translation>
    </message>
    <message>
        <source>, 剩余 </source>
        <extracomment>Progress bar: before the time left of a download</extracomment>
        <translation>, left </translation>
    </message>
    <message>
        <source> 天 </source>
        <extracomment>Progress bar: time left, &quot;N days M hours&quot;</extracomment>
        <translation> d </translation>
    </message>
    <message>
        <source> 小时</source>
        <translation> h</translation>
    </message>
    <message>
        <source>在当前数据块之后停止发送。驱动器仍在等待文件的其余部分</source>
        <translation>Stops sending after the current block. The drive still waits for the rest of the file</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds files that the file dialog cannot show: their names are not valid in the system&apos;s encoding (UTF-8), as with names unpacked from a Windows archive. Choose one to send under its name exactly as it is stored, or cancel; to see the file in the dialog, rename it (for example: convmv -f GBK -t UTF-8 --notest NAME).</source>
        <extracomment>%1: a folder; convmv is a command and stays as it is</extracomment>
        <translation>The folder &quot;%1&quot; holds files that the file dialog cannot show: their names are not valid in the system&apos;s encoding (UTF-8), as with names unpacked from a Windows archive. Choose one to send under its name exactly as it is stored, or cancel; to see the file in the dialog, rename it (for example: convmv -f GBK -t UTF-8 --notest NAME).</translation>
    </message>
    <message>
        <source>-- %1：%2</source>
        <extracomment>A note in the console: %1 how the download ended, %2 what the drive waits for</extracomment>
        <translation>-- %1: %2</translation>
    </message>
    <message>
        <source>保存命令文件</source>
        <translation>Save command file</translation>
    </message>
    <message>
        <source>命令文件 (*.cmd)</source>
        <translation>Command files (*.cmd)</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>界面语言将在下次启动程序时更改。</source>
        <translation>The interface language changes at the next start of the program.</translation>
    </message>
    <message>
        <source>会话日志文件夹无法创建：</source>
        <translation>The session log folder cannot be created: </translation>
    </message>
    <message>
        <source>没有文件管理器可以打开会话日志文件夹（%1）</source>
        <translation>No file manager can open the session log folder (%1)</translation>
    </message>
    <message>
        <source>会话日志已停止：%1</source>
        <translation>Session log stopped: %1</translation>
    </message>
    <message>
        <source>会话日志已停止，本次连接不再记录，连接照常继续。
%1</source>
        <translation>The session log has stopped: this connection is no longer recorded and goes on as before.
%1</translation>
    </message>
    <message>
        <source>脚本正在运行，请先停止脚本</source>
        <translation>A script is running: stop it first</translation>
    </message>
    <message>
        <source>远程：%1</source>
        <translation>Clients: %1</translation>
    </message>
    <message>
        <source>远程客户端 %1 已连接（%2）</source>
        <translation>Remote client %1 connected (%2)</translation>
    </message>
    <message>
        <source>远程客户端 %1 已断开</source>
        <translation>Remote client %1 disconnected</translation>
    </message>
    <message>
        <source>请先连接端口，再运行脚本</source>
        <translation>Connect the port before running a script</translation>
    </message>
    <message>
        <source>上一个脚本尚未结束</source>
        <translation>The previous script has not ended yet</translation>
    </message>
    <message>
        <source>脚本无法运行：%1</source>
        <translation>The script cannot run: %1</translation>
    </message>
    <message>
        <source>脚本正在运行：%1</source>
        <translation>Script running: %1</translation>
    </message>
    <message>
        <source>脚本已停止：%1</source>
        <translation>Script stopped: %1</translation>
    </message>
    <message>
        <source>脚本失败：%1: %2</source>
        <translation>Script failed: %1: %2</translation>
    </message>
    <message>
        <source>脚本已结束：%1</source>
        <translation>Script ended: %1</translation>
    </message>
    <message>
        <source>脚本失败：%1</source>
        <translation>Script failed: %1</translation>
    </message>
</context>
<context>
    <name>Tadaptiv_nastr</name>
    <message>
        <source>更改适配器设置</source>
        <extracomment>适配器 here means the drive&apos;s adaptives (adaptive parameters), not an adapter.</extracomment>
        <translation>Change Adaptive</translation>
    </message>
    <message>
        <source>磁头号  </source>
        <extracomment>A read/write head, by its number.</extracomment>
        <translation>Head number</translation>
    </message>
    <message>
        <source>区段号  </source>
        <extracomment>A recording zone of the platter, by its number.</extracomment>
        <translation>Zone number</translation>
    </message>
    <message>
        <source>编辑选项  </source>
        <extracomment>Which adaptive parameter of the zone is changed (its number).</extracomment>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>参数值  </source>
        <extracomment>The new value of that adaptive parameter.</extracomment>
        <translation>Value</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Tadaptiv_sbros</name>
    <message>
        <source>复位适配器...</source>
        <extracomment>适配器 here means the drive&apos;s adaptives (adaptive parameters), not an adapter.</extracomment>
        <translation>Reset Adaptives...</translation>
    </message>
    <message>
        <source>参数的选择</source>
        <extracomment>Frame of the two choices: which adaptives to reset.</extracomment>
        <translation>Adaptives to reset</translation>
    </message>
    <message>
        <source>重置所有参数</source>
        <extracomment>Reset all adaptives of the drive.</extracomment>
        <translation>Reset all adaptives</translation>
    </message>
    <message>
        <source>选择较轻选项</source>
        <extracomment>Reset only the adaptives of the zone and head entered below.</extracomment>
        <translation>Only the zone and head below</translation>
    </message>
    <message>
        <source>抽样参数</source>
        <extracomment>Frame of the zone and head entries of a partial reset.</extracomment>
        <translation>Zone and head</translation>
    </message>
    <message>
        <source>区段号   </source>
        <extracomment>A recording zone of the platter, by its number.</extracomment>
        <translation>Zone number</translation>
    </message>
    <message>
        <source>磁头号   </source>
        <extracomment>A read/write head, by its number.</extracomment>
        <translation>Head number</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Tadaptiv_smechenie</name>
    <message>
        <source>尺寸偏差读/写</source>
        <extracomment>Window title: measuring a head&apos;s read/write offset (an adaptive).</extracomment>
        <translation>Read/Write Offset</translation>
    </message>
    <message>
        <source>磁头号   </source>
        <extracomment>A read/write head, by its number.</extracomment>
        <translation>Head number</translation>
    </message>
    <message>
        <source>区段号   </source>
        <extracomment>A recording zone of the platter, by its number.</extracomment>
        <translation>Zone number</translation>
    </message>
    <message>
        <source>从开始处执行测量数据</source>
        <extracomment>Measure the offset from the start of the zone.</extracomment>
        <translation>Measure from the zone start</translation>
    </message>
    <message>
        <source>从区域结束处保留数据</source>
        <extracomment>Measure the offset from the end of the zone.</extracomment>
        <translation>Measure from the zone end</translation>
    </message>
    <message>
        <source>注意！默认情况所有被选中的区段    </source>
        <extracomment>Note under the choices: by default every zone is taken.</extracomment>
        <translation>Note: by default every zone is taken</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Tcommand</name>
    <message>
        <source>运行命令</source>
        <extracomment>Window title: one entry of the list of named commands.</extracomment>
        <translation>Run Command</translation>
    </message>
    <message>
        <source>队列名</source>
        <extracomment>The name of a command in the command list.</extracomment>
        <translation>Name</translation>
    </message>
    <message>
        <source>队列</source>
        <extracomment>The command text of the list entry, as sent to the drive.</extracomment>
        <translation>Command</translation>
    </message>
    <message>
        <source>依从的水平</source>
        <extracomment>The drive&apos;s command level that the command needs.</extracomment>
        <translation>Level needed</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Tcommand2</name>
    <message>
        <source>插入记录</source>
        <translation>Insert record</translation>
    </message>
    <message>
        <source>删除记录</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>编辑记录</source>
        <translation>Edit record</translation>
    </message>
    <message>
        <source>提交编辑</source>
        <translation>Post edit</translation>
    </message>
    <message>
        <source>取消编辑</source>
        <translation>Cancel edit</translation>
    </message>
    <message>
        <source>队列名</source>
        <extracomment>Column: the name of a command in the command list (field NAME).</extracomment>
        <translation>Name</translation>
    </message>
    <message>
        <source>队列</source>
        <extracomment>Column: the command text sent to the drive (field COMAND).</extracomment>
        <translation>Command</translation>
    </message>
    <message>
        <source>水平</source>
        <extracomment>Column: the drive&apos;s command level the command needs (field UROVEN).</extracomment>
        <translation>Level</translation>
    </message>
    <message>
        <source>工作于队列</source>
        <extracomment>Window title: the list of named commands.</extracomment>
        <translation>Command List</translation>
    </message>
    <message>
        <source>增加</source>
        <extracomment>Button: adds a command to the list.</extracomment>
        <translation>Add</translation>
    </message>
    <message>
        <source>保存</source>
        <extracomment>Button: saves the list.</extracomment>
        <translation>Save</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Tgolovka2</name>
    <message>
        <source>定位磁头</source>
        <translation>Position Head</translation>
    </message>
    <message>
        <source>选择磁头和进入的磁道号</source>
        <extracomment>First line of the prompt; the next line ends it.</extracomment>
        <translation>Choose the head and enter the track</translation>
    </message>
    <message>
        <source>它应置于</source>
        <extracomment>Ends the prompt of the line above: the track the head is to be placed on.</extracomment>
        <translation>to place it on</translation>
    </message>
    <message>
        <source>磁头</source>
        <extracomment>A read/write head (its number).</extracomment>
        <translation>Head</translation>
    </message>
    <message>
        <source>磁道</source>
        <extracomment>A track (cylinder position) of the platter.</extracomment>
        <translation>Track</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Tgolovki</name>
    <message>
        <source>选择HDD的类型</source>
        <translation>Select Drive Type</translation>
    </message>
    <message>
        <source>驱动器内的磁头数</source>
        <extracomment>How many read/write heads the drive has.</extracomment>
        <translation>Heads in the drive</translation>
    </message>
    <message>
        <source>一个</source>
        <extracomment>Number of heads: one.</extracomment>
        <translation>One</translation>
    </message>
    <message>
        <source>两个</source>
        <extracomment>Number of heads: two.</extracomment>
        <translation>Two</translation>
    </message>
    <message>
        <source>三个</source>
        <extracomment>Number of heads: three.</extracomment>
        <translation>Three</translation>
    </message>
    <message>
        <source>四个</source>
        <extracomment>Number of heads: four.</extracomment>
        <translation>Four</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Tsector</name>
    <message>
        <source>操作缺陷扇区</source>
        <extracomment>Window title: adding sectors to or removing them from the defect list.</extracomment>
        <translation>Defective Sectors</translation>
    </message>
    <message>
        <source>选择扇区</source>
        <extracomment>Frame of the sector entry.</extracomment>
        <translation>Sector</translation>
    </message>
    <message>
        <source>输入扇区数   </source>
        <extracomment>The number (address) of a sector, not a count.</extracomment>
        <translation>Sector number</translation>
    </message>
    <message>
        <source>操作选择</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>增加到可重分配缺陷表</source>
        <extracomment>Add the sector to the defect list of sectors to reallocate.</extracomment>
        <translation>Add to the defect list for reallocation</translation>
    </message>
    <message>
        <source>在缺陷表中增加不确定扇区</source>
        <extracomment>Add the sector to the defect list as a suspect (uncertain) sector.</extracomment>
        <translation>Add to the defect list as suspect</translation>
    </message>
    <message>
        <source>在缺陷表中去除不确定扇区</source>
        <extracomment>Remove the suspect (uncertain) sector from the defect list.</extracomment>
        <translation>Remove a suspect sector from the defect list</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>缺陷页(另外的操作)</source>
        <extracomment>Frame of the operations on the whole defect list.</extracomment>
        <translation>Defect list (whole list)</translation>
    </message>
    <message>
        <source>重新初始化</source>
        <extracomment>Button: re-initialises the defect list.</extracomment>
        <translation>Re-initialise</translation>
    </message>
    <message>
        <source>消除所有缺陷</source>
        <extracomment>Button: clears every defect from the defect list.</extracomment>
        <translation>Clear all defects</translation>
    </message>
</context>
<context>
    <name>Tterminal_window</name>
    <message>
        <source>终端窗口</source>
        <translation>Terminal Window</translation>
    </message>
    <message>
        <source>发送</source>
        <extracomment>Button: sends the input line to the drive.</extracomment>
        <translation>Send</translation>
    </message>
    <message>
        <source>按 Ctrl+Z 唤醒驱动器</source>
        <extracomment>Shown in the empty console; Ctrl+Z stays as it is.</extracomment>
        <translation>Press Ctrl+Z to wake the drive</translation>
    </message>
    <message>
        <source>连接时打开终端窗口</source>
        <translation>Open the terminal window on connecting</translation>
    </message>
    <message>
        <source>取消</source>
        <extracomment>Button: clears the console (the text the drive sent); it cancels nothing.</extracomment>
        <translation>Clear</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>查找</source>
        <extracomment>Placeholder of the search field over the console.</extracomment>
        <translation>Find</translation>
    </message>
    <message>
        <source>Enter: 下一个  Shift+Enter: 上一个  Esc: 关闭</source>
        <translation>Enter: next  Shift+Enter: previous  Esc: close</translation>
    </message>
</context>
<context>
    <name>Tuserlevel</name>
    <message>
        <source>转换...</source>
        <extracomment>Window title: switch the drive to another command level.</extracomment>
        <translation>Level Change...</translation>
    </message>
    <message>
        <source>执行到驱动器的装换</source>
        <extracomment>First line of the prompt; the next line ends it.</extracomment>
        <translation>Switch the drive to</translation>
    </message>
    <message>
        <source>一个用户指定水平</source>
        <extracomment>Ends the prompt of the line above; 水平 is the drive&apos;s command level.</extracomment>
        <translation>the level entered below:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>console::ConsoleBuffer</name>
    <message>
        <source>…… 略去 %1 行（接收快于显示） ……</source>
        <extracomment>A line in the console: %1 received lines were left out of the view</extracomment>
        <translation>…… %1 lines left out (received faster than shown) ……</translation>
    </message>
</context>
<context>
    <name>console::ConsoleView</name>
    <message>
        <source>显示接收时间</source>
        <translation>Show receive time</translation>
    </message>
    <message>
        <source>十六进制显示</source>
        <translation>Hex view</translation>
    </message>
    <message>
        <source>▼ 下面有新行 (End)</source>
        <extracomment>Mark over the view while new lines wait below; End is the key</extracomment>
        <translation>▼ New lines below (End)</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>查找…</source>
        <translation>Find…</translation>
    </message>
    <message>
        <source>清除</source>
        <extracomment>Context menu: empties the console</extracomment>
        <translation>Clear</translation>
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
        <translation>Enter: send the line (ending in CR)
Ctrl+Z: send byte 26, which wakes the drive&apos;s terminal
Ctrl+C: with no text selected, send byte 3, which stops the drive&apos;s current operation</translation>
    </message>
</context>
</TS>
