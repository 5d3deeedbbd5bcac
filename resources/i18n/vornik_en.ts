<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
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
