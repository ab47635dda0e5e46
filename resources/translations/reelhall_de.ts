<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AdjustDialog</name>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Audio_Channel_Choice</name>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Reverse stereo</source>
        <translation>Vertauschtes Stereo</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Dolby Surround</source>
        <translation>Dolby Surround</translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation>Kopfhörer</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
</context>
<context>
    <name>DlgOpenDisc</name>
    <message>
        <source>Open Disc</source>
        <translation>Disc öffnen</translation>
    </message>
    <message>
        <source>Select a Blu-ray/DVD disc:</source>
        <translation>Blu-ray/DVD-Disc auswählen:</translation>
    </message>
    <message>
        <source>Discs</source>
        <translation>Discs</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Ordner öffnen...</translation>
    </message>
    <message>
        <source>Disc %1</source>
        <translation>Disc %1</translation>
    </message>
    <message>
        <source>Invalid Blu-ray file.</source>
        <translation>Ungültige Blu-ray-Datei.</translation>
    </message>
</context>
<context>
    <name>DlgOpenNetStream</name>
    <message>
        <source>Please enter a web URL:</source>
        <translation>Bitte geben Sie eine Webadresse (URL) ein:</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergeben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open Network Stream</source>
        <translation>Netzwerkstream öffnen</translation>
    </message>
</context>
<context>
    <name>FaultBox</name>
    <message>
        <source>Application Fault !!</source>
        <translation>Anwendungsfehler!</translation>
    </message>
</context>
<context>
    <name>FfAddFileProcessingDlg</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Loading disc. Please wait...</source>
        <translation>Disc wird geladen. Bitte warten...</translation>
    </message>
</context>
<context>
    <name>FormControlPanel</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Navigational slider</source>
        <translation>Wiedergabeposition</translation>
    </message>
    <message>
        <source>Playing:</source>
        <translation>Wiedergabe:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Click to enter menu and choose the content you want to play.</source>
        <translation>Klicken Sie hier, um das Menü zu öffnen und den gewünschten Inhalt auszuwählen.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriger Eintrag</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Zurückspulen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorspulen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster Eintrag</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Open snapshot folder</source>
        <translation>Schnappschussordner öffnen</translation>
    </message>
    <message>
        <source>Eject Disc</source>
        <translation>Disc auswerfen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm schalten</translation>
    </message>
    <message>
        <source>Mute off</source>
        <translation>Ton einschalten</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>Lautstärke einstellen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Vollbild beenden</translation>
    </message>
</context>
<context>
    <name>FrmWaiting</name>
    <message>
        <source>Frame</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Wird geladen, bitte warten...</translation>
    </message>
</context>
<context>
    <name>LogOutputDlg</name>
    <message>
        <source>Output log file</source>
        <translation>Protokolldateien ausgeben</translation>
    </message>
    <message>
        <source> In order to solve the problem, we need to collect some log files and disc information while using the program. But turning on the function may affect the disc analyzing and playback. So if need to collect, please turn it on.</source>
        <translation> Um das Problem zu lösen, müssen wir während der Nutzung des Programms einige Protokolldateien und Informationen über die Disc sammeln. Das Einschalten dieser Funktion kann jedoch die Analyse und Wiedergabe von Discs beeinträchtigen. Schalten Sie sie daher nur ein, wenn gesammelt werden soll.</translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Open Disc</source>
        <translation>Disc öffnen</translation>
    </message>
    <message>
        <source>Navigational slider</source>
        <translation>Wiedergabeposition</translation>
    </message>
    <message>
        <source>Playing:</source>
        <translation>Wiedergabe:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Click to enter menu and choose the content you want to play.</source>
        <translation>Klicken Sie hier, um das Menü zu öffnen und den gewünschten Inhalt auszuwählen.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Der Reihe nach</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufällig</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Einzeln</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriger Eintrag</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Zurückspulen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorspulen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster Eintrag</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Open snapshot folder</source>
        <translation>Schnappschussordner öffnen</translation>
    </message>
    <message>
        <source>Eject Disc</source>
        <translation>Disc auswerfen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm schalten</translation>
    </message>
    <message>
        <source>Mute off</source>
        <translation>Ton einschalten</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>Lautstärke einstellen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Vollbild beenden</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Open Recent File</source>
        <translation>Zuletzt geöffnete Dateien</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Audiospur</translation>
    </message>
    <message>
        <source>Stereo Mode</source>
        <translation>Stereomodus</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Audiogerät</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Video Track</source>
        <translation>Videospur</translation>
    </message>
    <message>
        <source>Subtitle Track</source>
        <translation>Untertitelspur</translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Deinterlace</source>
        <translation>Deinterlacing</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>&amp;Open File...</source>
        <translation>Datei ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>Datei öffnen...</translation>
    </message>
    <message>
        <source>Open Disc...</source>
        <translation>Disc öffnen...</translation>
    </message>
    <message>
        <source>Open Network Stream</source>
        <translation>Netzwerkstream öffnen</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Wiedergabe/Pause</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Full Screen/Restore</source>
        <translation>Vollbild ein/aus</translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>PlayOrPauKey</source>
        <translation>Wiedergabe/Pause (Taste)</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Volume Up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume Down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Mute off/Mute</source>
        <translation>Ton ein/Stumm</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Log Output</source>
        <translation>Protokollausgabe</translation>
    </message>
    <message>
        <source>Show Playlist</source>
        <translation>Wiedergabeliste anzeigen</translation>
    </message>
    <message>
        <source>Hide Playlist</source>
        <translation>Wiedergabeliste ausblenden</translation>
    </message>
    <message>
        <source>Previous Title</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Next Title</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Vorheriges Kapitel</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Nächstes Kapitel</translation>
    </message>
    <message>
        <source>Half Size</source>
        <translation>Halbe Größe</translation>
    </message>
    <message>
        <source>Normal Size</source>
        <translation>Normale Größe</translation>
    </message>
    <message>
        <source>Double Size</source>
        <translation>Doppelte Größe</translation>
    </message>
    <message>
        <source>Fit to Screen</source>
        <translation>An Bildschirm anpassen</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Reverse Stereo</source>
        <translation>Stereo vertauscht</translation>
    </message>
    <message>
        <source>Dolbys</source>
        <translation>Dolby Surround</translation>
    </message>
    <message>
        <source>5.1</source>
        <translation>5.1</translation>
    </message>
    <message>
        <source>2 Front 2 Rear</source>
        <translation>2 vorne, 2 hinten</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>A/52 over S/PDIF</source>
        <translation>A/52 über S/PDIF</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Blend</source>
        <translation>Überblenden</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Bob</source>
        <translation>Bob</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Yadif</source>
        <translation>Yadif</translation>
    </message>
    <message>
        <source>Yadif (2X)</source>
        <translation>Yadif (2x)</translation>
    </message>
    <message>
        <source>Phosphor</source>
        <translation>Phosphor</translation>
    </message>
    <message>
        <source>Film NTSC (IVTC)</source>
        <translation>Film NTSC (IVTC)</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>16:10</source>
        <translation>16:10</translation>
    </message>
    <message>
        <source>16:9</source>
        <translation>16:9</translation>
    </message>
    <message>
        <source>4:3</source>
        <translation>4:3</translation>
    </message>
    <message>
        <source>1.85:1</source>
        <translation>1.85:1</translation>
    </message>
    <message>
        <source>2.21:1</source>
        <translation>2.21:1</translation>
    </message>
    <message>
        <source>2.35:1</source>
        <translation>2.35:1</translation>
    </message>
    <message>
        <source>2.39:1</source>
        <translation>2.39:1</translation>
    </message>
    <message>
        <source>5:3</source>
        <translation>5:3</translation>
    </message>
    <message>
        <source>5:4</source>
        <translation>5:4</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Space</source>
        <comment>shortcut</comment>
        <translation>Space</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <comment>shortcut</comment>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <comment>shortcut</comment>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>shortcut</comment>
        <translation>Right</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>shortcut</comment>
        <translation>Left</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>shortcut</comment>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>shortcut</comment>
        <translation>Down</translation>
    </message>
    <message>
        <source>Media Files</source>
        <translation>Mediendateien</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Playing media</source>
        <translation>Medienwiedergabe</translation>
    </message>
    <message>
        <source>Invalid Blu-ray file.</source>
        <translation>Ungültige Blu-ray-Datei.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>File loading failed.</source>
        <translation>Die Datei konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <comment>shortcut</comment>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <comment>shortcut</comment>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Add Subtitle</source>
        <translation>Untertitel hinzufügen</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Spur</translation>
    </message>
    <message>
        <source>Select Subtitle</source>
        <translation>Untertitel auswählen</translation>
    </message>
    <message>
        <source>Subtitle Files</source>
        <translation>Untertiteldateien</translation>
    </message>
    <message>
        <source>Select Audio</source>
        <translation>Audio auswählen</translation>
    </message>
    <message>
        <source>Audio Files</source>
        <translation>Audiodateien</translation>
    </message>
    <message>
        <source>Add Audio</source>
        <translation>Audio hinzufügen</translation>
    </message>
    <message>
        <source>Output log folder</source>
        <translation>Ordner für die Protokolle</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Back 5 Seconds</source>
        <translation>5 Sekunden zurück</translation>
    </message>
    <message>
        <source>Forward 5 Seconds</source>
        <translation>5 Sekunden vor</translation>
    </message>
    <message>
        <source>Back 1 Minute</source>
        <translation>1 Minute zurück</translation>
    </message>
    <message>
        <source>Forward 1 Minute</source>
        <translation>1 Minute vor</translation>
    </message>
    <message>
        <source>Go to Start</source>
        <translation>Zum Anfang</translation>
    </message>
    <message>
        <source>Go to End</source>
        <translation>Zum Ende</translation>
    </message>
    <message>
        <source>Next Frame (While Paused)</source>
        <translation>Nächstes Bild (bei Pause)</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>Normal Speed</source>
        <translation>Normale Geschwindigkeit</translation>
    </message>
    <message>
        <source>Leave Full Screen</source>
        <translation>Vollbild verlassen</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Ordner öffnen...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Blu-ray Drive error, please eject your disc and reload it.</source>
        <translation>Blu-ray-Laufwerksfehler: Bitte werfen Sie die Disc aus und legen Sie sie erneut ein.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be created, Please select another folder.</source>
        <translation>„%1“ kann nicht angelegt werden. Bitte wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>MainWindowBase</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Please close the program after loading.</source>
        <translation>Bitte schließen Sie das Programm erst, wenn der Ladevorgang abgeschlossen ist.</translation>
    </message>
</context>
<context>
    <name>NyFileUtils</name>
    <message>
        <source>Audio CD</source>
        <translation>Audio-CD</translation>
    </message>
</context>
<context>
    <name>NyMainWindowBase</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
</context>
<context>
    <name>NySingleInstance</name>
    <message>
        <source>The player cannot start: &quot;%1&quot; is in the way of its single-instance lock. Remove it and start the player again.</source>
        <translation>Der Player kann nicht starten: &quot;%1&quot; steht seiner Einzelinstanz-Sperre im Weg. Entfernen Sie es und starten Sie den Player erneut.</translation>
    </message>
</context>
<context>
    <name>PlayListFrame</name>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Dateien hinzufügen...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear Playlist</source>
        <translation>Wiedergabeliste leeren</translation>
    </message>
    <message>
        <source>Open Disc...</source>
        <translation>Disc öffnen...</translation>
    </message>
    <message>
        <source>Stop Disc</source>
        <translation>Disc beenden</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergeben</translation>
    </message>
    <message>
        <source>Media Files</source>
        <translation>Mediendateien</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
</context>
<context>
    <name>PlayListModelManage</name>
    <message>
        <source>Title %1</source>
        <translation>Titel %1</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Kapitel %1</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation>Ordner für Schnappschüsse:</translation>
    </message>
    <message>
        <source>Snapshot Folder</source>
        <translation>Ordner für Schnappschüsse</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation>Ordner für Schnappschüsse wählen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open the snapshot folder</source>
        <translation>Ordner für Schnappschüsse öffnen</translation>
    </message>
    <message>
        <source>Snapshot Format:</source>
        <translation>Format der Schnappschüsse:</translation>
    </message>
    <message>
        <source>Snapshot Format</source>
        <translation>Format der Schnappschüsse</translation>
    </message>
    <message>
        <source>Shortcut Key: Alt + S</source>
        <translation>Tastenkürzel: Alt + S</translation>
    </message>
    <message>
        <source>Play Settings</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Hardware-accelerated decoding:</source>
        <translation>Hardwarebeschleunigte Dekodierung:</translation>
    </message>
    <message>
        <source>Hardware-accelerated decoding</source>
        <translation>Hardwarebeschleunigte Dekodierung</translation>
    </message>
    <message>
        <source>HDMI/SPDIF audio passthrough:</source>
        <translation>HDMI/SPDIF-Audio-Durchleitung:</translation>
    </message>
    <message>
        <source>HDMI/SPDIF audio passthrough</source>
        <translation>HDMI/SPDIF-Audio-Durchleitung</translation>
    </message>
    <message>
        <source>File caching(ms):</source>
        <translation>Dateipuffer (ms):</translation>
    </message>
    <message>
        <source>File caching(ms)</source>
        <translation>Dateipuffer (ms)</translation>
    </message>
    <message>
        <source>Update Settings</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Check for Updates Automatically</source>
        <translation>Automatisch nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Update automatically while exiting program</source>
        <translation>Beim Beenden des Programms automatisch aktualisieren</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>The program will play the DVD or Blu-ray disc automatically while DVD or Blu-ray disc is inserted.</source>
        <translation>Das Programm spielt eine eingelegte DVD oder Blu-ray Disc automatisch ab.</translation>
    </message>
    <message>
        <source>Play inserted discs automatically</source>
        <translation>Eingelegte Discs automatisch abspielen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be removed.</source>
        <translation>„%1“ konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>Discs cannot be played automatically: &quot;%1&quot; could not be written.</source>
        <translation>Discs können nicht automatisch abgespielt werden: „%1“ konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>VA-API Video Acceleration</source>
        <translation>VA-API-Videobeschleunigung</translation>
    </message>
    <message>
        <source>VDPAU Video Acceleration</source>
        <translation>VDPAU-Videobeschleunigung</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Enabled (AC3/DTS only)</source>
        <translation>Aktiviert (nur AC3/DTS)</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>You have changed some settings. Do you want to save the changes before exiting?</source>
        <translation>Sie haben Einstellungen geändert. Möchten Sie die Änderungen vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Select Snapshot Folder</source>
        <translation>Ordner für Schnappschüsse wählen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not writable, Please select another one.</source>
        <translation>In „%1“ kann nicht geschrieben werden. Bitte wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>QBluRayMenu</name>
    <message>
        <source>Disc menu</source>
        <translation>Disc-Menü</translation>
    </message>
    <message>
        <source>Disc menu choices</source>
        <translation>Auswahl im Disc-Menü</translation>
    </message>
    <message>
        <source>Play Movie</source>
        <translation>Film abspielen</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Other Titles</source>
        <translation>Andere Titel</translation>
    </message>
</context>
<context>
    <name>QVlcPlayer</name>
    <message>
        <source>There is no picture to take a snapshot of.</source>
        <translation>Es gibt kein Bild, von dem ein Schnappschuss gemacht werden kann.</translation>
    </message>
    <message>
        <source>The snapshot folder &quot;%1&quot; does not exist.</source>
        <translation>Der Schnappschussordner &quot;%1&quot; existiert nicht.</translation>
    </message>
    <message>
        <source>Snapshots cannot be saved as %1.</source>
        <translation>Schnappschüsse können nicht als %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>The snapshot could not be saved in &quot;%1&quot;.</source>
        <translation>Der Schnappschuss konnte nicht in &quot;%1&quot; gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>Reelhall_Main</name>
    <message>
        <source>Loading language...</source>
        <translation>Sprache wird geladen...</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Framework initializing...</source>
        <translation>Framework wird initialisiert...</translation>
    </message>
    <message>
        <source>Loading skin...</source>
        <translation>Oberfläche wird geladen...</translation>
    </message>
    <message>
        <source>Preparing main window...</source>
        <translation>Hauptfenster wird vorbereitet...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Your settings, recent files and resume points could not be saved: the disk is full or cannot be written. Until they can be, they are kept for this session only.</source>
        <translation>Ihre Einstellungen, zuletzt geöffneten Dateien und Fortsetzungspunkte konnten nicht gespeichert werden: Der Datenträger ist voll oder nicht beschreibbar. Bis sie gespeichert werden können, bleiben sie nur für diese Sitzung erhalten.</translation>
    </message>
</context>
</TS>
