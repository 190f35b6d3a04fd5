<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>dieser Desktop gewährt Hintergrundprogrammen keinen Zugriff auf die Zwischenablage</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>Dieser X-Server teilt nicht mit, welche Anwendung kopiert hat, daher lässt sich keine Kopie ausnehmen.</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>Nur X11-Programme lassen sich hier unterscheiden: Kopien aus Wayland-Programmen werden nie ausgenommen.</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>Dieser Compositor teilt nicht mit, welche Anwendung kopiert hat, daher lässt sich keine Kopie ausnehmen.</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>Dieser Desktop teilt nicht mit, welche Anwendung kopiert hat, daher lässt sich keine Kopie ausnehmen.</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory aktiviert</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>%n Zeichen bereinigt.</numerusform>
            <numerusform>%n Zeichen bereinigt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>Benachrichtigungen aktiviert.</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1: Fennory kann hier gemachte Kopien nicht bereinigen.</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>Keine Statusleiste zeigt das Symbol von Fennory. Starten Sie Fennory erneut, um sein Fenster zu öffnen, oder führen Sie „Fennory --quit“ aus, um es zu beenden.</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>Neue Version von Fennory verfügbar!</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>Öffnen Sie die Anwendung, um auf die neueste Version zu aktualisieren.</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Formatierung wiederherstellen</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source> Ctrl + C </source>
        <translation> Strg + C </translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Strg+C</translation>
    </message>
    <message>
        <source>Automatically start Fennory when you log in.</source>
        <translation>Fennory bei der Anmeldung automatisch starten.</translation>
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
        <translation>Fennory beim Hochfahren des Computers automatisch starten.</translation>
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
        <translation>Anzahl der Kopiervorgänge (%1)</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>Wie oft Sie mindestens kopieren müssen, bevor die Formatierung entfernt wird.</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>Benachrichtigung anzeigen</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>Bei jeder Aktivierung von Fennory eine Benachrichtigung anzeigen.</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>Hauptfenster beim Start anzeigen</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>Das Hauptfenster anzeigen, wenn die Anwendung startet.</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>Menü in der Systemleiste anzeigen</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>Das Menü in der Systemleiste ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>Nur formatierte Kopien</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>Kopien, die nur reinen Text enthalten, unverändert lassen, etwa aus einem Terminal kopierten Code.</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>Ausgenommene Anwendungen</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>Kopien aus diesen Anwendungen werden nie bereinigt oder gezählt.</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>Zwischenablage jetzt bereinigen</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>Bereinigung fortsetzen</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>Bereinigung anhalten</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>Fennory beenden</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — angehalten</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Formatierung wiederherstellen</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>Fennory ist eine schlanke App, die jegliche Formatierung und Sonderzeichen aus kopiertem Text entfernt, wenn Sie das Kopierkürzel </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> zweimal drücken (oder so oft, wie Sie es eingestellt haben).</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>Seit Sie diese App verwenden, haben wir etwa %1 Zeichen bereinigt – wir hoffen, Fennory gefällt Ihnen!</numerusform>
            <numerusform>Seit Sie diese App verwenden, haben wir etwa %1 Zeichen bereinigt – wir hoffen, Fennory gefällt Ihnen!</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Fennory-Logo</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - Formatierung entfernen</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>Noch hat keine Anwendung kopiert</translation>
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
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Seitenleiste ein-/ausblenden</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>Aktualisierung verfügbar!</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>Jetzt herunterladen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
</context>
</TS>
