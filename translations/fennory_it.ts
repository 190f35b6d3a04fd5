<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>questo desktop non consente ai programmi in background di accedere agli appunti</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>Questo server X non indica quale applicazione ha copiato, quindi nessuna copia può essere esclusa.</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>Qui si distinguono solo i programmi X11: le copie dai programmi Wayland non vengono mai escluse.</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>Questo compositor non indica quale applicazione ha copiato, quindi nessuna copia può essere esclusa.</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>Questo desktop non indica quale applicazione ha copiato, quindi nessuna copia può essere esclusa.</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory attivato</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>%n carattere ripulito.</numerusform>
            <numerusform>%n caratteri ripuliti.</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>Notifiche attivate.</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1: Fennory non può ripulire le copie fatte qui.</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>Nessuna barra di stato mostra l’icona di Fennory. Avvia di nuovo Fennory per aprirne la finestra, oppure esegui «Fennory --quit» per chiuderlo.</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>Nuova versione di Fennory disponibile!</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>Apri l’applicazione per aggiornarla all’ultima versione.</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Ripristina la formattazione</translation>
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
        <translation>Avvia automaticamente Fennory all’accesso.</translation>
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
        <translation>Avvia automaticamente Fennory all’accensione del computer.</translation>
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
        <translation>Numero di copie (%1)</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>Numero minimo di copie prima che la formattazione venga rimossa.</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>Mostra notifica</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>Mostra una notifica ogni volta che Fennory si attiva.</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>Mostra la finestra principale all’avvio</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>Mostra la finestra principale quando l’applicazione si avvia.</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>Mostra il menu nell’area di notifica</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>Mostra o nasconde il menu nell’area di notifica.</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Avvio automatico</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>Solo copie formattate</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>Lascia invariate le copie che contengono solo testo semplice, come il codice copiato da un terminale.</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>Non ripulire mai le copie da</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>Le copie da queste applicazioni non vengono mai ripulite né contate.</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>Ripulisci gli appunti ora</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>Riprendi la pulizia</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>Sospendi la pulizia</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>Esci da Fennory</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — in pausa</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Ripristina la formattazione</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>Fennory è un’app leggera che rimuove qualsiasi formattazione o carattere speciale dal testo copiato quando premi la scorciatoia di copia </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> due volte (o quante volte hai impostato).</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>Abbiamo ripulito circa %1 carattere da quando usi questa app: speriamo che Fennory ti piaccia!</numerusform>
            <numerusform>Abbiamo ripulito circa %1 caratteri da quando usi questa app: speriamo che Fennory ti piaccia!</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Logo di Fennory</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - Rimuovi la formattazione</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>Nessuna applicazione ha ancora copiato</translation>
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
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Mostra/nascondi la barra laterale</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>Versione: %1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>Aggiornamento disponibile!</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>Scarica ora</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiornamento</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>Pagine</translation>
    </message>
</context>
</TS>
