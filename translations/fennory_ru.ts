<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>эта среда не даёт фоновым программам доступа к буферу обмена</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>Этот X-сервер не сообщает, какое приложение выполнило копирование, поэтому ни одну копию нельзя исключить.</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>Здесь различимы только программы X11: копии из программ Wayland никогда не исключаются.</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>Этот композитор не сообщает, какое приложение выполнило копирование, поэтому ни одну копию нельзя исключить.</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>Эта среда не сообщает, какое приложение выполнило копирование, поэтому ни одну копию нельзя исключить.</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory сработал</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>%n символ очищен.</numerusform>
            <numerusform>%n символа очищено.</numerusform>
            <numerusform>%n символов очищено.</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>Уведомления включены.</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1: Fennory не может очищать копии, сделанные здесь.</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>Ни одна панель не показывает значок Fennory. Запустите Fennory снова, чтобы открыть его окно, или выполните «Fennory --quit», чтобы завершить его.</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>Доступна новая версия Fennory!</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>Откройте приложение, чтобы обновить его до последней версии.</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Восстановить форматирование</translation>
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
        <translation>Автоматически запускать Fennory при входе в систему.</translation>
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
        <translation>Автоматически запускать Fennory при включении компьютера.</translation>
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
        <translation>Число копирований (%1)</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>Сколько раз нужно скопировать, прежде чем форматирование будет удалено.</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>Показывать уведомление</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>Показывать уведомление при каждом срабатывании Fennory.</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>Показывать главное окно при запуске</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>Показывать главное окно при запуске приложения.</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>Показывать меню в системном лотке</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>Показать или скрыть меню в системном лотке.</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>Только форматированные копии</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>Не трогать копии, содержащие только простой текст, например код, скопированный из терминала.</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>Никогда не очищать копии из</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>Копии из этих приложений никогда не очищаются и не учитываются.</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>Очистить буфер обмена сейчас</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>Возобновить очистку</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>Приостановить очистку</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>Выйти из Fennory</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — приостановлен</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Восстановить форматирование</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>Fennory — лёгкое приложение, которое удаляет любое форматирование и специальные символы из скопированного текста, если нажать сочетание клавиш копирования </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> дважды (или столько раз, сколько вы указали).</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>С тех пор как вы начали пользоваться этим приложением, мы очистили около %1 символа — надеемся, Fennory вам нравится!</numerusform>
            <numerusform>С тех пор как вы начали пользоваться этим приложением, мы очистили около %1 символов — надеемся, Fennory вам нравится!</numerusform>
            <numerusform>С тех пор как вы начали пользоваться этим приложением, мы очистили около %1 символов — надеемся, Fennory вам нравится!</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Логотип Fennory</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - Очистка форматирования</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>Ни одно приложение ещё ничего не скопировало</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>fennory::SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Показать или скрыть боковую панель</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>Доступно обновление!</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновление</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>Страницы</translation>
    </message>
</context>
</TS>
