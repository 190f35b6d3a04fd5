<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>este escritorio no da acceso al portapapeles a los programas en segundo plano</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>Este servidor X no indica qué aplicación copió, así que no se puede excluir ninguna copia.</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>Aquí solo se distinguen los programas X11: las copias de programas Wayland nunca se excluyen.</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>Este compositor no indica qué aplicación copió, así que no se puede excluir ninguna copia.</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>Este escritorio no indica qué aplicación copió, así que no se puede excluir ninguna copia.</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory activado</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>%n carácter limpiado.</numerusform>
            <numerusform>%n caracteres limpiados.</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>Notificaciones activadas.</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1: Fennory no puede limpiar las copias hechas aquí.</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>Ninguna barra de estado muestra el icono de Fennory. Vuelva a iniciar Fennory para abrir su ventana o ejecute «Fennory --quit» para cerrarlo.</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>¡Nueva versión de Fennory disponible!</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>Abra la aplicación para actualizar a la última versión.</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Restaurar el formato</translation>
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
        <translation>Iniciar Fennory automáticamente al iniciar sesión.</translation>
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
        <translation>Iniciar Fennory automáticamente al encender el equipo.</translation>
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
        <translation>Número de copias (%1)</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>Número mínimo de veces que hay que copiar antes de quitar el formato.</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>Mostrar notificación</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>Mostrar una notificación cada vez que Fennory se active.</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>Mostrar la ventana principal al iniciar</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>Mostrar la ventana principal cuando se inicie la aplicación.</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>Mostrar el menú en la bandeja del sistema</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>Mostrar u ocultar el menú de la bandeja del sistema.</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Inicio automático</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>Solo copias con formato</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>No tocar las copias que solo contienen texto sin formato, como código copiado de una terminal.</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>No limpiar nunca las copias de</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>Las copias de estas aplicaciones nunca se limpian ni se cuentan.</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>Limpiar el portapapeles ahora</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>Reanudar la limpieza</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>Pausar la limpieza</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>Salir de Fennory</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — en pausa</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Restaurar el formato</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>Fennory es una aplicación ligera que elimina cualquier formato o carácter especial del texto copiado al pulsar el atajo de copia </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> dos veces (o las que haya configurado).</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>Hemos limpiado alrededor de %1 carácter desde que empezó a usar esta aplicación; ¡esperamos que disfrute de Fennory!</numerusform>
            <numerusform>Hemos limpiado alrededor de %1 caracteres desde que empezó a usar esta aplicación; ¡esperamos que disfrute de Fennory!</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Logotipo de Fennory</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - Quitar el formato</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>Todavía no ha copiado ninguna aplicación</translation>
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
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Mostrar u ocultar la barra lateral</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>Versión: %1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>¡Actualización disponible!</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>Descargar ahora</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualización</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
</context>
</TS>
