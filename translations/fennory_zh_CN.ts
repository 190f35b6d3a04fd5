<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>此桌面不允许后台程序访问剪贴板</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>此 X 服务器不告知是哪个应用程序进行了复制，因此无法排除任何复制内容。</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>此处只能区分 X11 程序：来自 Wayland 程序的复制内容永远不会被排除。</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>此合成器不告知是哪个应用程序进行了复制，因此无法排除任何复制内容。</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>此桌面不告知是哪个应用程序进行了复制，因此无法排除任何复制内容。</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory 已激活</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>已清理 %n 个字符。</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>通知已启用。</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1：Fennory 无法清理在此处复制的内容。</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>没有状态栏显示 Fennory 的图标。请再次启动 Fennory 以打开其窗口，或运行“Fennory --quit”将其退出。</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>Fennory 有新版本可用！</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>请打开应用程序以更新到最新版本。</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>恢复格式</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source> Ctrl + C </source>
        <translation> Ctrl + C </translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Automatically start Fennory when you log in.</source>
        <translation>登录时自动启动 Fennory。</translation>
    </message>
    <message>
        <source> ⌘ + C </source>
        <translation> ⌘ + C </translation>
    </message>
    <message>
        <source>⌘+C</source>
        <translation>⌘+C</translation>
    </message>
    <message>
        <source>Automatically start Fennory when the computer starts up.</source>
        <translation>计算机启动时自动启动 Fennory。</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Number of copy-actions (%1)</source>
        <translation>复制次数（%1）</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>清除格式之前至少需要复制的次数。</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>显示通知</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>每次 Fennory 激活时显示通知。</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>启动时显示主窗口</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>应用程序启动时显示主窗口。</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>显示系统托盘菜单</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>显示或隐藏系统托盘菜单。</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>自动启动</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>仅限带格式的复制内容</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>不处理只含纯文本的复制内容，例如从终端复制的代码。</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>从不清理来自以下程序的复制内容</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>来自这些应用程序的复制内容永远不会被清理或计数。</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>立即清理剪贴板</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>恢复清理</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>暂停清理</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>退出 Fennory</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — 已暂停</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>恢复格式</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>Fennory 是一款轻量级应用，只需按复制快捷键 </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> 两次（或您设置的次数），即可去除复制文本中的所有格式和特殊字符。</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>自您开始使用此应用以来，我们已清理约 %1 个字符——希望您喜欢 Fennory！</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Fennory 标志</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - 清除格式</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>尚无应用程序进行过复制</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
</context>
<context>
    <name>fennory::SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>切换侧边栏</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>有可用更新！</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>立即下载</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
</context>
</TS>
