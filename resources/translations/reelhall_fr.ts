<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AdjustDialog</name>
    <message>
        <source>Effects</source>
        <translation>Effets</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>Audio_Channel_Choice</name>
    <message>
        <source>Stereo</source>
        <translation>Stéréo</translation>
    </message>
    <message>
        <source>Reverse stereo</source>
        <translation>Stéréo inversée</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Dolby Surround</source>
        <translation>Dolby Surround</translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation>Casque</translation>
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
        <translation>Ouvrir un disque</translation>
    </message>
    <message>
        <source>Select a Blu-ray/DVD disc:</source>
        <translation>Choisissez un disque Blu-ray ou DVD :</translation>
    </message>
    <message>
        <source>Discs</source>
        <translation>Disques</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Ouvrir un dossier...</translation>
    </message>
    <message>
        <source>Disc %1</source>
        <translation>Disque %1</translation>
    </message>
    <message>
        <source>Invalid Blu-ray file.</source>
        <translation>Fichier Blu-ray non valide.</translation>
    </message>
</context>
<context>
    <name>DlgOpenNetStream</name>
    <message>
        <source>Please enter a web URL:</source>
        <translation>Veuillez saisir une adresse web (URL) :</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Open Network Stream</source>
        <translation>Ouvrir un flux réseau</translation>
    </message>
</context>
<context>
    <name>FaultBox</name>
    <message>
        <source>Application Fault !!</source>
        <translation>Erreur de l’application !</translation>
    </message>
</context>
<context>
    <name>FfAddFileProcessingDlg</name>
    <message>
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Loading disc. Please wait...</source>
        <translation>Chargement du disque. Veuillez patienter...</translation>
    </message>
</context>
<context>
    <name>FormControlPanel</name>
    <message>
        <source>Form</source>
        <translation>Panneau de lecture</translation>
    </message>
    <message>
        <source>Navigational slider</source>
        <translation>Curseur de navigation</translation>
    </message>
    <message>
        <source>Playing:</source>
        <translation>Lecture :</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Click to enter menu and choose the content you want to play.</source>
        <translation>Cliquez pour ouvrir le menu et choisir ce que vous voulez lire.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Open snapshot folder</source>
        <translation>Ouvrir le dossier des captures</translation>
    </message>
    <message>
        <source>Eject Disc</source>
        <translation>Éjecter le disque</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Mute off</source>
        <translation>Rétablir le son</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>Régler le volume</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
</context>
<context>
    <name>FrmWaiting</name>
    <message>
        <source>Frame</source>
        <translation>Cadre</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Chargement, veuillez patienter...</translation>
    </message>
</context>
<context>
    <name>LogOutputDlg</name>
    <message>
        <source>Output log file</source>
        <translation>Journaux de diagnostic</translation>
    </message>
    <message>
        <source> In order to solve the problem, we need to collect some log files and disc information while using the program. But turning on the function may affect the disc analyzing and playback. So if need to collect, please turn it on.</source>
        <translation> Pour résoudre le problème, nous devons recueillir des journaux et des informations sur le disque pendant l’utilisation du programme. L’activation de cette fonction peut cependant ralentir l’analyse et la lecture des disques. Activez-la seulement si la collecte est nécessaire.</translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Activer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Open Disc</source>
        <translation>Ouvrir un disque</translation>
    </message>
    <message>
        <source>Navigational slider</source>
        <translation>Curseur de navigation</translation>
    </message>
    <message>
        <source>Playing:</source>
        <translation>Lecture :</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Click to enter menu and choose the content you want to play.</source>
        <translation>Cliquez pour ouvrir le menu et choisir ce que vous voulez lire.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Liste de lecture</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Dans l’ordre</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Aléatoire</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Un seul</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Open snapshot folder</source>
        <translation>Ouvrir le dossier des captures</translation>
    </message>
    <message>
        <source>Eject Disc</source>
        <translation>Éjecter le disque</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Mute off</source>
        <translation>Rétablir le son</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>Régler le volume</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Open Recent File</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Chapitre</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Piste audio</translation>
    </message>
    <message>
        <source>Stereo Mode</source>
        <translation>Mode stéréo</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Périphérique audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Video Track</source>
        <translation>Piste vidéo</translation>
    </message>
    <message>
        <source>Subtitle Track</source>
        <translation>Piste de sous-titres</translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation>Format d’image</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Rogner</translation>
    </message>
    <message>
        <source>Deinterlace</source>
        <translation>Désentrelacer</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>&amp;Open File...</source>
        <translation>&amp;Ouvrir un fichier...</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>Ouvrir un fichier...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <comment>shortcut</comment>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open Disc...</source>
        <translation>Ouvrir un disque...</translation>
    </message>
    <message>
        <source>Open Network Stream</source>
        <translation>Ouvrir un flux réseau</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <comment>shortcut</comment>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Lecture/Pause</translation>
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
        <source>&amp;Preferences</source>
        <translation>&amp;Préférences</translation>
    </message>
    <message>
        <source>Full Screen/Restore</source>
        <translation>Plein écran/Restaurer</translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <comment>shortcut</comment>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>PlayOrPauKey</source>
        <translation>PlayOrPauKey</translation>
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
        <source>Volume Up</source>
        <translation>Augmenter le volume</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>shortcut</comment>
        <translation>Up</translation>
    </message>
    <message>
        <source>Volume Down</source>
        <translation>Baisser le volume</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>shortcut</comment>
        <translation>Down</translation>
    </message>
    <message>
        <source>Mute off/Mute</source>
        <translation>Son activé/coupé</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effets</translation>
    </message>
    <message>
        <source>Log Output</source>
        <translation>Journaux de diagnostic</translation>
    </message>
    <message>
        <source>Show Playlist</source>
        <translation>Afficher la liste de lecture</translation>
    </message>
    <message>
        <source>Hide Playlist</source>
        <translation>Masquer la liste de lecture</translation>
    </message>
    <message>
        <source>Previous Title</source>
        <translation>Titre précédent</translation>
    </message>
    <message>
        <source>Next Title</source>
        <translation>Titre suivant</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Chapitre précédent</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Chapitre suivant</translation>
    </message>
    <message>
        <source>Half Size</source>
        <translation>Demi-taille</translation>
    </message>
    <message>
        <source>Normal Size</source>
        <translation>Taille normale</translation>
    </message>
    <message>
        <source>Double Size</source>
        <translation>Taille double</translation>
    </message>
    <message>
        <source>Fit to Screen</source>
        <translation>Ajuster à l’écran</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stéréo</translation>
    </message>
    <message>
        <source>Reverse Stereo</source>
        <translation>Stéréo inversée</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Dolbys</source>
        <translation>Dolby</translation>
    </message>
    <message>
        <source>5.1</source>
        <translation>5.1</translation>
    </message>
    <message>
        <source>2 Front 2 Rear</source>
        <translation>2 avant 2 arrière</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>A/52 over S/PDIF</source>
        <translation>A/52 via S/PDIF</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Rejeter</translation>
    </message>
    <message>
        <source>Blend</source>
        <translation>Mélange</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Bob</source>
        <translation>Bob</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linéaire</translation>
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
        <translation>Yadif (2X)</translation>
    </message>
    <message>
        <source>Phosphor</source>
        <translation>Phosphore</translation>
    </message>
    <message>
        <source>Film NTSC (IVTC)</source>
        <translation>Film NTSC (IVTC)</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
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
        <source>Output log folder</source>
        <translation>Dossier des journaux</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be created, Please select another folder.</source>
        <translation>« %1 » ne peut pas être créé. Veuillez choisir un autre dossier.</translation>
    </message>
    <message>
        <source>Media Files</source>
        <translation>Fichiers multimédias</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Playing media</source>
        <translation>Lecture d’un média</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer la liste</translation>
    </message>
    <message>
        <source>Invalid Blu-ray file.</source>
        <translation>Fichier Blu-ray non valide.</translation>
    </message>
    <message>
        <source>File loading failed.</source>
        <translation>Le chargement du fichier a échoué.</translation>
    </message>
    <message>
        <source>Add Audio</source>
        <translation>Ajouter une piste audio</translation>
    </message>
    <message>
        <source>Add Subtitle</source>
        <translation>Ajouter des sous-titres</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Piste</translation>
    </message>
    <message>
        <source>Select Subtitle</source>
        <translation>Choisir des sous-titres</translation>
    </message>
    <message>
        <source>Subtitle Files</source>
        <translation>Fichiers de sous-titres</translation>
    </message>
    <message>
        <source>Select Audio</source>
        <translation>Choisir une piste audio</translation>
    </message>
    <message>
        <source>Audio Files</source>
        <translation>Fichiers audio</translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir un dossier</translation>
    </message>
    <message>
        <source>Back 5 Seconds</source>
        <translation>Reculer de 5 secondes</translation>
    </message>
    <message>
        <source>Forward 5 Seconds</source>
        <translation>Avancer de 5 secondes</translation>
    </message>
    <message>
        <source>Back 1 Minute</source>
        <translation>Reculer d’une minute</translation>
    </message>
    <message>
        <source>Forward 1 Minute</source>
        <translation>Avancer d’une minute</translation>
    </message>
    <message>
        <source>Go to Start</source>
        <translation>Aller au début</translation>
    </message>
    <message>
        <source>Go to End</source>
        <translation>Aller à la fin</translation>
    </message>
    <message>
        <source>Next Frame (While Paused)</source>
        <translation>Image suivante (en pause)</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Plus lent</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Plus rapide</translation>
    </message>
    <message>
        <source>Normal Speed</source>
        <translation>Vitesse normale</translation>
    </message>
    <message>
        <source>Leave Full Screen</source>
        <translation>Quitter le plein écran</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Ouvrir un dossier...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Touches</translation>
    </message>
    <message>
        <source>Blu-ray Drive error, please eject your disc and reload it.</source>
        <translation>Erreur du lecteur Blu-ray : éjectez le disque et insérez-le de nouveau.</translation>
    </message>
</context>
<context>
    <name>MainWindowBase</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Please close the program after loading.</source>
        <translation>Veuillez fermer le programme une fois le chargement terminé.</translation>
    </message>
</context>
<context>
    <name>NyFileUtils</name>
    <message>
        <source>Audio CD</source>
        <translation>CD audio</translation>
    </message>
</context>
<context>
    <name>NyMainWindowBase</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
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
        <translation>Le lecteur ne peut pas démarrer : « %1 » occupe la place de son verrou d’instance unique. Supprimez-le, puis relancez le lecteur.</translation>
    </message>
</context>
<context>
    <name>PlayListFrame</name>
    <message>
        <source>Playlist</source>
        <translation>Liste de lecture</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Ajouter des fichiers...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Clear Playlist</source>
        <translation>Vider la liste de lecture</translation>
    </message>
    <message>
        <source>Open Disc...</source>
        <translation>Ouvrir un disque...</translation>
    </message>
    <message>
        <source>Stop Disc</source>
        <translation>Arrêter le disque</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Media Files</source>
        <translation>Fichiers multimédias</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
</context>
<context>
    <name>PlayListModelManage</name>
    <message>
        <source>Title %1</source>
        <translation>Titre %1</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Chapitre %1</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation>Dossier des captures :</translation>
    </message>
    <message>
        <source>Snapshot Folder</source>
        <translation>Dossier des captures</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation>Choisir le dossier des captures</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open the snapshot folder</source>
        <translation>Ouvrir le dossier des captures</translation>
    </message>
    <message>
        <source>Snapshot Format:</source>
        <translation>Format des captures :</translation>
    </message>
    <message>
        <source>Snapshot Format</source>
        <translation>Format des captures</translation>
    </message>
    <message>
        <source>Shortcut Key: Alt + S</source>
        <translation>Raccourci : Alt + S</translation>
    </message>
    <message>
        <source>Play Settings</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Hardware-accelerated decoding:</source>
        <translation>Décodage accéléré par le matériel :</translation>
    </message>
    <message>
        <source>Hardware-accelerated decoding</source>
        <translation>Décodage accéléré par le matériel</translation>
    </message>
    <message>
        <source>HDMI/SPDIF audio passthrough:</source>
        <translation>Audio direct HDMI/SPDIF :</translation>
    </message>
    <message>
        <source>HDMI/SPDIF audio passthrough</source>
        <translation>Audio direct HDMI/SPDIF</translation>
    </message>
    <message>
        <source>File caching(ms):</source>
        <translation>Cache des fichiers (ms) :</translation>
    </message>
    <message>
        <source>File caching(ms)</source>
        <translation>Cache des fichiers (ms)</translation>
    </message>
    <message>
        <source>Update Settings</source>
        <translation>Mises à jour</translation>
    </message>
    <message>
        <source>Check for Updates Automatically</source>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Update automatically while exiting program</source>
        <translation>Mettre à jour automatiquement en quittant le programme</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Autres</translation>
    </message>
    <message>
        <source>The program will play the DVD or Blu-ray disc automatically while DVD or Blu-ray disc is inserted.</source>
        <translation>Le programme lit automatiquement un DVD ou un disque Blu-ray dès qu’il est inséré.</translation>
    </message>
    <message>
        <source>Play inserted discs automatically</source>
        <translation>Lire automatiquement les disques insérés</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be removed.</source>
        <translation>« %1 » n’a pas pu être supprimé.</translation>
    </message>
    <message>
        <source>Discs cannot be played automatically: &quot;%1&quot; could not be written.</source>
        <translation>Les disques ne peuvent pas être lus automatiquement : « %1 » n’a pas pu être écrit.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>VA-API Video Acceleration</source>
        <translation>Accélération vidéo VA-API</translation>
    </message>
    <message>
        <source>VDPAU Video Acceleration</source>
        <translation>Accélération vidéo VDPAU</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Enabled (AC3/DTS only)</source>
        <translation>Activé (AC3/DTS seulement)</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>You have changed some settings. Do you want to save the changes before exiting?</source>
        <translation>Vous avez modifié des réglages. Voulez-vous enregistrer les modifications avant de quitter ?</translation>
    </message>
    <message>
        <source>Select Snapshot Folder</source>
        <translation>Choisir le dossier des captures</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not writable, Please select another one.</source>
        <translation>« %1 » n’est pas accessible en écriture. Veuillez en choisir un autre.</translation>
    </message>
</context>
<context>
    <name>QBluRayMenu</name>
    <message>
        <source>Disc menu</source>
        <translation>Menu du disque</translation>
    </message>
    <message>
        <source>Disc menu choices</source>
        <translation>Choix du menu du disque</translation>
    </message>
    <message>
        <source>Play Movie</source>
        <translation>Lire le film</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Chapitre</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Sous-titres</translation>
    </message>
    <message>
        <source>Other Titles</source>
        <translation>Autres titres</translation>
    </message>
</context>
<context>
    <name>QVlcPlayer</name>
    <message>
        <source>There is no picture to take a snapshot of.</source>
        <translation>Il n’y a aucune image à capturer.</translation>
    </message>
    <message>
        <source>The snapshot folder &quot;%1&quot; does not exist.</source>
        <translation>Le dossier des captures « %1 » n’existe pas.</translation>
    </message>
    <message>
        <source>Snapshots cannot be saved as %1.</source>
        <translation>Les captures ne peuvent pas être enregistrées au format %1.</translation>
    </message>
    <message>
        <source>The snapshot could not be saved in &quot;%1&quot;.</source>
        <translation>La capture n’a pas pu être enregistrée dans « %1 ».</translation>
    </message>
</context>
<context>
    <name>Reelhall_Main</name>
    <message>
        <source>Loading language...</source>
        <translation>Chargement de la langue...</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version :</translation>
    </message>
    <message>
        <source>Framework initializing...</source>
        <translation>Initialisation du framework...</translation>
    </message>
    <message>
        <source>Loading skin...</source>
        <translation>Chargement de l’apparence...</translation>
    </message>
    <message>
        <source>Preparing main window...</source>
        <translation>Préparation de la fenêtre principale...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Your settings, recent files and resume points could not be saved: the disk is full or cannot be written. Until they can be, they are kept for this session only.</source>
        <translation>Vos réglages, fichiers récents et points de reprise n’ont pas pu être enregistrés : le disque est plein ou protégé en écriture. Tant qu’ils ne peuvent pas l’être, ils sont conservés pour cette session seulement.</translation>
    </message>
</context>
</TS>
