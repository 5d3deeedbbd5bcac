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
</TS>
