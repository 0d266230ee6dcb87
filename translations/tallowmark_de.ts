<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Ages</name>
    <message numerus="yes">
        <source>%n yr. ago</source>
        <translation>
            <numerusform>vor %n J.</numerusform>
            <numerusform>vor %n J.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mo. ago</source>
        <translation>
            <numerusform>vor %n Mon.</numerusform>
            <numerusform>vor %n Mon.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n wk. ago</source>
        <translation>
            <numerusform>vor %n Wo.</numerusform>
            <numerusform>vor %n Wo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>vor %n Tag</numerusform>
            <numerusform>vor %n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hr. ago</source>
        <translation>
            <numerusform>vor %n Std.</numerusform>
            <numerusform>vor %n Std.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min. ago</source>
        <translation>
            <numerusform>vor %n Min.</numerusform>
            <numerusform>vor %n Min.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sec. ago</source>
        <translation>
            <numerusform>vor %n Sek.</numerusform>
            <numerusform>vor %n Sek.</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
</context>
<context>
    <name>Capture</name>
    <message>
        <source>Website detection unavailable. TallowMark will save to the browser app instead.</source>
        <translation>Website-Erkennung nicht verfügbar. TallowMark speichert stattdessen beim Browser.</translation>
    </message>
    <message>
        <source>Open Firefox, Chrome, Chromium, Brave, or Edge, then try again.</source>
        <translation>Öffnen Sie Firefox, Chrome, Chromium, Brave oder Edge und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Restart %1 to finish turning on website notes</source>
        <translation>Starten Sie %1 neu, um Website-Notizen fertig einzuschalten</translation>
    </message>
    <message>
        <source>Website notes turn on your desktop&apos;s accessibility switch, the one screen readers use, so that browsers tell TallowMark their active tab. The switch is for your whole session: other programs may use it too, and it stays on after a restart until you turn it off in Settings.</source>
        <translation>Website-Notizen schalten den Barrierefreiheitsschalter Ihres Desktops ein, den auch Bildschirmleser nutzen, damit Browser TallowMark ihren aktiven Tab mitteilen. Der Schalter gilt für Ihre ganze Sitzung: Andere Programme können ihn ebenfalls nutzen, und er bleibt nach einem Neustart an, bis Sie ihn in den Einstellungen ausschalten.</translation>
    </message>
    <message>
        <source>Website notes need the desktop&apos;s accessibility service (the at-spi2-core package).</source>
        <translation>Website-Notizen brauchen den Barrierefreiheitsdienst des Desktops (Paket at-spi2-core).</translation>
    </message>
    <message>
        <source>%1 runs in a Flatpak or Snap sandbox, which hides its tabs from TallowMark.</source>
        <translation>%1 läuft in einer Flatpak- oder Snap-Sandbox, die seine Tabs vor TallowMark verbirgt.</translation>
    </message>
    <message>
        <source>%1 was started with accessibility turned off, so TallowMark cannot read its tabs.</source>
        <translation>%1 wurde mit ausgeschalteter Barrierefreiheit gestartet, daher kann TallowMark seine Tabs nicht lesen.</translation>
    </message>
    <message>
        <source>Open or close the TallowMark card</source>
        <translation>TallowMark-Karte öffnen oder schließen</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>Dateimanager</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Context title</source>
        <translation>Kontexttitel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message>
        <source>Open Tasks</source>
        <translation>Offene Aufgaben</translation>
    </message>
    <message>
        <source>Recent Notes</source>
        <translation>Neueste Notizen</translation>
    </message>
    <message numerus="yes">
        <source>%Ln memories</source>
        <translation>
            <numerusform>%Ln Eintrag</numerusform>
            <numerusform>%Ln Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · Last seen %2</source>
        <translation>%1 · Zuletzt gesehen %2</translation>
    </message>
    <message>
        <source>No memory here yet.</source>
        <translation>Hier ist noch nichts gespeichert.</translation>
    </message>
    <message>
        <source>Open TallowMark from this app, website, or project to add your first item.</source>
        <translation>Öffnen Sie TallowMark in dieser App, auf dieser Website oder in diesem Projekt, um den ersten Eintrag anzulegen.</translation>
    </message>
    <message>
        <source>No matching memory.</source>
        <translation>Keine passenden Einträge.</translation>
    </message>
    <message>
        <source>Try a different search or filter.</source>
        <translation>Versuchen Sie eine andere Suche oder einen anderen Filter.</translation>
    </message>
    <message>
        <source>Enter a name for this context.</source>
        <translation>Geben Sie einen Namen für diesen Kontext ein.</translation>
    </message>
    <message>
        <source>Search this context</source>
        <translation>Diesen Kontext durchsuchen</translation>
    </message>
    <message>
        <source>Local storage unavailable. Try restarting TallowMark.</source>
        <translation>Lokaler Speicher nicht verfügbar. Starten Sie TallowMark neu.</translation>
    </message>
    <message>
        <source>Couldn’t update the task. Try again.</source>
        <translation>Die Aufgabe konnte nicht geändert werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Couldn’t update the pin. Try again.</source>
        <translation>Das Anheften konnte nicht geändert werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Couldn’t archive this item. Try again.</source>
        <translation>Dieser Eintrag konnte nicht archiviert werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Couldn’t save changes. Try again.</source>
        <translation>Die Änderungen konnten nicht gespeichert werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Couldn’t rename this context. Try again.</source>
        <translation>Dieser Kontext konnte nicht umbenannt werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Media</source>
        <comment>the kind of one item</comment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Mark Open</source>
        <translation>Als offen markieren</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Beschriftung bearbeiten</translation>
    </message>
    <message>
        <source>Copy Context Key</source>
        <translation>Kontextschlüssel kopieren</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Save Caption</source>
        <translation>Beschriftung speichern</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <translation>Geändert %1</translation>
    </message>
    <message>
        <source>Created %1</source>
        <translation>Erstellt %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln visual memories across your contexts</source>
        <translation>
            <numerusform>%Ln Bild aus Ihren Kontexten</numerusform>
            <numerusform>%Ln Bilder aus Ihren Kontexten</numerusform>
        </translation>
    </message>
    <message>
        <source>No media here yet.</source>
        <translation>Noch keine Bilder.</translation>
    </message>
    <message>
        <source>Paste an image to save one.</source>
        <translation>Fügen Sie ein Bild ein, um es zu speichern.</translation>
    </message>
    <message>
        <source>No matching media.</source>
        <translation>Keine passenden Bilder.</translation>
    </message>
    <message>
        <source>Try a different search term.</source>
        <translation>Versuchen Sie einen anderen Suchbegriff.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln memories across your workspace</source>
        <translation>
            <numerusform>%Ln Eintrag in Ihrem Arbeitsbereich</numerusform>
            <numerusform>%Ln Einträge in Ihrem Arbeitsbereich</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 open · %2 completed</source>
        <translation>%1 offen · %2 erledigt</translation>
    </message>
    <message numerus="yes">
        <source>%Ln saved links from your contexts</source>
        <translation>
            <numerusform>%Ln gespeicherter Link aus Ihren Kontexten</numerusform>
            <numerusform>%Ln gespeicherte Links aus Ihren Kontexten</numerusform>
        </translation>
    </message>
    <message>
        <source>All Memory</source>
        <translation>Alle Einträge</translation>
    </message>
    <message>
        <source>Open TallowMark from an app, website, or project to add your first item.</source>
        <translation>Öffnen Sie TallowMark in einer App, auf einer Website oder in einem Projekt, um den ersten Eintrag anzulegen.</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Neueste</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>No tasks here yet.</source>
        <translation>Noch keine Aufgaben.</translation>
    </message>
    <message>
        <source>Use the Tasks tab in TallowMark to add one.</source>
        <translation>Legen Sie eine im Tab „Aufgaben“ von TallowMark an.</translation>
    </message>
    <message>
        <source>No matching tasks.</source>
        <translation>Keine passenden Aufgaben.</translation>
    </message>
    <message>
        <source>No links saved here yet.</source>
        <translation>Noch keine Links gespeichert.</translation>
    </message>
    <message>
        <source>Paste a URL to save one.</source>
        <translation>Fügen Sie eine URL ein, um sie zu speichern.</translation>
    </message>
    <message>
        <source>No matching links.</source>
        <translation>Keine passenden Links.</translation>
    </message>
    <message>
        <source>Saved Links</source>
        <translation>Gespeicherte Links</translation>
    </message>
    <message>
        <source>Context not found.</source>
        <translation>Kontext nicht gefunden.</translation>
    </message>
    <message>
        <source>Pick another place from the sidebar.</source>
        <translation>Wählen Sie in der Seitenleiste einen anderen Ort.</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Bereiche</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Websites</source>
        <translation>Websites</translation>
    </message>
    <message>
        <source>Saved contexts will appear here after you add your first memory.</source>
        <translation>Gespeicherte Kontexte erscheinen hier, sobald Sie den ersten Eintrag anlegen.</translation>
    </message>
    <message>
        <source>Copy Website</source>
        <translation>Website kopieren</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Namen kopieren</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Search all memory</source>
        <translation>Alle Einträge durchsuchen</translation>
    </message>
    <message>
        <source>TallowMark Dashboard</source>
        <translation>TallowMark-Dashboard</translation>
    </message>
    <message>
        <source>Too long to edit: this item holds more than 100,000 characters. It is shown shortened.</source>
        <translation>Zu lang zum Bearbeiten: Dieser Eintrag hat mehr als 100.000 Zeichen. Er wird gekürzt angezeigt.</translation>
    </message>
    <message>
        <source>Copy Note</source>
        <translation>Notiz kopieren</translation>
    </message>
    <message>
        <source>Not completed</source>
        <translation>Nicht erledigt</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message numerus="yes">
        <source>More than %Ln matches</source>
        <translation>
            <numerusform>Mehr als %Ln Treffer</numerusform>
            <numerusform>Mehr als %Ln Treffer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln matches</source>
        <translation>
            <numerusform>%Ln Treffer</numerusform>
            <numerusform>%Ln Treffer</numerusform>
        </translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft …</translation>
    </message>
    <message>
        <source>Looking through every memory.</source>
        <translation>Alle Einträge werden durchsucht.</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Context Notes</source>
        <translation>Kontextnotizen</translation>
    </message>
    <message>
        <source>Notes, tasks, links and images kept with the app, website or project you work in</source>
        <translation>Notizen, Aufgaben, Links und Bilder, aufbewahrt bei der App, Website oder dem Projekt, an dem Sie arbeiten</translation>
    </message>
    <message>
        <source>Notes kept with the app, website or project you work in</source>
        <translation>Notizen bei der App, Website oder dem Projekt, an dem Sie arbeiten</translation>
    </message>
    <message>
        <source>TallowMark gives every app, website and project you work in its own memory: notes, tasks, links and pasted images, attached to the context where they were written and shown again when you come back to it.</source>
        <translation>TallowMark gibt jeder App, jeder Website und jedem Projekt, an dem Sie arbeiten, ein eigenes Gedächtnis: Notizen, Aufgaben, Links und eingefügte Bilder, verknüpft mit dem Kontext, in dem sie geschrieben wurden, und wieder angezeigt, wenn Sie dorthin zurückkehren.</translation>
    </message>
    <message>
        <source>A hot corner, a global shortcut or the tray icon opens a small card on the context in front: type a note and press Return, paste a link or an image. The Dashboard walks everything by context, with pages for tasks, links and media.</source>
        <translation>Eine aktive Ecke, ein globales Tastenkürzel oder das Symbol im Systembereich öffnet eine kleine Karte zum Kontext im Vordergrund: Notiz tippen und Eingabe drücken, einen Link oder ein Bild einfügen. Das Dashboard zeigt alles nach Kontext geordnet, mit Seiten für Aufgaben, Links und Medien.</translation>
    </message>
    <message>
        <source>The notes stay on the machine in one SQLite file with the images beside it. A saved link&apos;s page is fetched from its own site for its title. The domain of each saved link and of each website you take notes on is sent to a favicon service for its icon; a setting chooses the service or turns it off.</source>
        <translation>Die Notizen bleiben auf dem Rechner, in einer SQLite-Datei mit den Bildern daneben. Die Seite eines gespeicherten Links wird für ihren Titel von ihrer eigenen Website geladen. Die Domain jedes gespeicherten Links und jeder Website, zu der Sie Notizen machen, geht für ihr Symbol an einen Favicon-Dienst; eine Einstellung wählt den Dienst oder schaltet ihn ab.</translation>
    </message>
</context>
<context>
    <name>ExpandedCard</name>
    <message>
        <source>Enter Save</source>
        <translation>Eingabe Speichern</translation>
    </message>
    <message>
        <source>Esc Remove</source>
        <translation>Esc Entfernen</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Esc Cancel</source>
        <translation>Esc Abbrechen</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>It cannot be brought back.</source>
        <translation>Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Done Task</source>
        <translation>Erledigte Aufgabe</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Mark Open</source>
        <translation>Als offen markieren</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Bildtext bearbeiten</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>No matches here.</source>
        <translation>Hier gibt es keine Treffer.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln matches</source>
        <translation>
            <numerusform>%Ln Treffer</numerusform>
            <numerusform>%Ln Treffer</numerusform>
        </translation>
    </message>
    <message>
        <source>Try a different word or clear search.</source>
        <translation>Versuchen Sie ein anderes Wort oder leeren Sie die Suche.</translation>
    </message>
    <message>
        <source>No memory here yet.</source>
        <translation>Hier ist noch nichts gespeichert.</translation>
    </message>
    <message>
        <source>Add something you&apos;ll want to remember next time.</source>
        <translation>Fügen Sie etwas hinzu, an das Sie sich beim nächsten Mal erinnern möchten.</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message>
        <source>Recent Notes</source>
        <translation>Neueste Notizen</translation>
    </message>
    <message>
        <source>Open Tasks</source>
        <translation>Offene Aufgaben</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Turn on website notes?</source>
        <translation>Website-Notizen einschalten?</translation>
    </message>
    <message>
        <source>How it works</source>
        <translation>So funktioniert es</translation>
    </message>
    <message>
        <source>TallowMark stays close to your work, saves quickly, and comes back in the same place later.</source>
        <translation>TallowMark bleibt nah an Ihrer Arbeit, speichert schnell und ist später am selben Ort wieder da.</translation>
    </message>
    <message>
        <source>Local-first by default.</source>
        <translation>Von Haus aus lokal.</translation>
    </message>
    <message>
        <source>A quieter memory layer for your flow.</source>
        <translation>Ein ruhiges Gedächtnis für Ihre Arbeit.</translation>
    </message>
    <message>
        <source>Capture notes, links, tasks, and images without leaving what you are doing.</source>
        <translation>Notizen, Links, Aufgaben und Bilder festhalten, ohne Ihre Arbeit zu verlassen.</translation>
    </message>
    <message>
        <source>TallowMark follows the apps you work in.</source>
        <translation>TallowMark folgt den Apps, in denen Sie arbeiten.</translation>
    </message>
    <message>
        <source>Open TallowMark with the corner or shortcut</source>
        <translation>TallowMark über die Ecke oder das Tastenkürzel öffnen</translation>
    </message>
    <message>
        <source>A small card appears without pulling you out of the app you’re using.</source>
        <translation>Eine kleine Karte erscheint, ohne Sie aus Ihrer App zu holen.</translation>
    </message>
    <message>
        <source>Save a note, link, task, or image</source>
        <translation>Notiz, Link, Aufgabe oder Bild speichern</translation>
    </message>
    <message>
        <source>Drop in the thing you want to keep, then move on.</source>
        <translation>Ablegen, was Sie behalten möchten, und weiterarbeiten.</translation>
    </message>
    <message>
        <source>Come back later and it’s still attached</source>
        <translation>Später zurückkommen – es ist noch da</translation>
    </message>
    <message>
        <source>TallowMark brings it back for that current app, current website, or current project.</source>
        <translation>TallowMark zeigt es wieder für die aktuelle App, Website oder das aktuelle Projekt.</translation>
    </message>
    <message>
        <source>Stored locally</source>
        <translation>Lokal gespeichert</translation>
    </message>
    <message>
        <source>No cloud sync in v1</source>
        <translation>Keine Cloud-Synchronisierung in v1</translation>
    </message>
    <message>
        <source>No AI processing in v1</source>
        <translation>Keine KI-Verarbeitung in v1</translation>
    </message>
    <message>
        <source>TallowMark is local-first.</source>
        <translation>TallowMark arbeitet lokal.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>TallowMark does not record your screen or read page content.</source>
        <translation>TallowMark zeichnet Ihren Bildschirm nicht auf und liest keine Seiteninhalte.</translation>
    </message>
    <message>
        <source>Skip setup</source>
        <translation>Einrichtung überspringen</translation>
    </message>
    <message>
        <source>Enable smarter context</source>
        <translation>Mehr Kontext aktivieren</translation>
    </message>
    <message>
        <source>These are optional. App memory still works without them.</source>
        <translation>Diese sind optional. Notizen pro App funktionieren auch ohne sie.</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Current app</source>
        <translation>Aktuelle App</translation>
    </message>
    <message>
        <source>Saved 2 hours ago</source>
        <translation>Vor 2 Stunden gespeichert</translation>
    </message>
    <message>
        <source>Capture this design feedback...</source>
        <translation>Dieses Design-Feedback festhalten …</translation>
    </message>
    <message>
        <source>Adjust spacing in the onboarding card header before handoff.</source>
        <translation>Abstände im Kopf der Einführungskarte vor der Übergabe anpassen.</translation>
    </message>
    <message>
        <source>Save a coding follow-up...</source>
        <translation>Eine Programmier-Aufgabe merken …</translation>
    </message>
    <message>
        <source>Refactor link preview parsing after shipping onboarding polish.</source>
        <translation>Link-Vorschau überarbeiten, wenn die Einführung fertig ist.</translation>
    </message>
    <message>
        <source>Save this research follow-up...</source>
        <translation>Diese Recherche merken …</translation>
    </message>
    <message>
        <source>Compare the references in this tab before the next review.</source>
        <translation>Die Quellen in diesem Tab vor der nächsten Prüfung vergleichen.</translation>
    </message>
    <message>
        <source>Hot corner</source>
        <translation>Aktive Ecke</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>TallowMark is ready.</source>
        <translation>TallowMark ist bereit.</translation>
    </message>
    <message>
        <source>Open it from the corner or press %1.</source>
        <translation>Öffnen Sie es über die Ecke oder mit %1.</translation>
    </message>
    <message>
        <source>Opening TallowMark...</source>
        <translation>TallowMark wird geöffnet …</translation>
    </message>
    <message>
        <source>Start using TallowMark</source>
        <translation>TallowMark verwenden</translation>
    </message>
    <message>
        <source>You can turn this on later in Settings &gt; Permissions.</source>
        <translation>Sie können dies später unter Einstellungen &gt; Berechtigungen einschalten.</translation>
    </message>
    <message>
        <source>Project-aware notes are ready.</source>
        <translation>Projektbezogene Notizen sind bereit.</translation>
    </message>
    <message>
        <source>Website notes are ready.</source>
        <translation>Website-Notizen sind bereit.</translation>
    </message>
    <message>
        <source>TallowMark will open when you log in.</source>
        <translation>TallowMark öffnet sich bei der Anmeldung.</translation>
    </message>
    <message>
        <source>You can turn this on later in Settings &gt; General.</source>
        <translation>Sie können dies später unter Einstellungen &gt; Allgemein einschalten.</translation>
    </message>
    <message>
        <source>TallowMark launches only when you open it.</source>
        <translation>TallowMark startet nur, wenn Sie es öffnen.</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Open TallowMark by resting your cursor in a screen corner.</source>
        <translation>TallowMark öffnen, indem der Zeiger in einer Bildschirmecke verweilt.</translation>
    </message>
    <message>
        <source>Keyboard shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>You can change Hot Corner and Shortcut later in Settings.</source>
        <translation>Aktive Ecke und Tastenkürzel lassen sich später in den Einstellungen ändern.</translation>
    </message>
    <message>
        <source>Open TallowMark instantly.</source>
        <translation>TallowMark sofort öffnen.</translation>
    </message>
    <message>
        <source>Keep the defaults, or make a quick adjustment now.</source>
        <translation>Behalten Sie die Vorgaben oder passen Sie sie jetzt kurz an.</translation>
    </message>
    <message>
        <source>TallowMark couldn’t read its settings file, so it started again with its defaults. The old file is kept at %1.</source>
        <translation>TallowMark konnte seine Einstellungsdatei nicht lesen und hat mit den Vorgaben neu begonnen. Die alte Datei liegt unter %1.</translation>
    </message>
    <message>
        <source>TallowMark Onboarding</source>
        <translation>TallowMark-Einführung</translation>
    </message>
    <message>
        <source>Project-aware notes</source>
        <translation>Projektbezogene Notizen</translation>
    </message>
    <message>
        <source>Used to detect projects in apps like Cursor and VS Code.</source>
        <translation>Erkennt Projekte in Apps wie Cursor und VS Code.</translation>
    </message>
    <message>
        <source>Website notes</source>
        <translation>Website-Notizen</translation>
    </message>
    <message>
        <source>Used to show memory for the current website.</source>
        <translation>Zeigt Notizen zur aktuellen Website.</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>Ctrl+↵ Save</source>
        <translation>Strg+↵ Speichern</translation>
    </message>
    <message>
        <source>Ctrl+↵ Task</source>
        <translation>Strg+↵ Aufgabe</translation>
    </message>
    <message>
        <source>Ctrl+F Search</source>
        <translation>Strg+F Suchen</translation>
    </message>
    <message>
        <source>Ctrl+N New</source>
        <translation>Strg+N Neu</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>Your data stays on this computer unless you export it.</source>
        <translation>Ihre Daten bleiben auf diesem Computer, solange Sie sie nicht exportieren.</translation>
    </message>
    <message>
        <source>Your data stays on this computer.</source>
        <translation>Ihre Daten bleiben auf diesem Computer.</translation>
    </message>
    <message>
        <source>Launch at login needs TallowMark to run from its program file.</source>
        <translation>Für den Start bei der Anmeldung muss TallowMark aus seiner Programmdatei laufen.</translation>
    </message>
    <message>
        <source>Finish enabling this in your desktop’s startup applications if it asks.</source>
        <translation>Schließen Sie die Aktivierung in den Autostart-Programmen Ihrer Arbeitsumgebung ab, falls diese nachfragt.</translation>
    </message>
    <message>
        <source>Couldn’t update launch at login. Check your desktop’s startup applications and try again.</source>
        <translation>Der Start bei der Anmeldung konnte nicht geändert werden. Prüfen Sie die Autostart-Programme Ihrer Arbeitsumgebung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Revealed TallowMark data in the file manager.</source>
        <translation>TallowMark-Daten im Dateimanager angezeigt.</translation>
    </message>
    <message>
        <source>Close the tray app and all TallowMark windows.</source>
        <translation>Das Symbol im Systembereich und alle TallowMark-Fenster schließen.</translation>
    </message>
    <message>
        <source>Dark mode is the tuned TallowMark look. System leaves file dialogs in your desktop’s colors; TallowMark’s own windows stay dark.</source>
        <translation>Dunkel ist das abgestimmte Aussehen von TallowMark. „System“ lässt Dateidialoge in den Farben Ihrer Arbeitsumgebung; die eigenen Fenster von TallowMark bleiben dunkel.</translation>
    </message>
    <message>
        <source>Unavailable on this desktop</source>
        <translation>In dieser Arbeitsumgebung nicht verfügbar</translation>
    </message>
    <message>
        <source>The window manager does not report the active window, so window titles cannot be read.</source>
        <translation>Der Fenstermanager meldet das aktive Fenster nicht, daher können keine Fenstertitel gelesen werden.</translation>
    </message>
    <message>
        <source>Active window readable</source>
        <translation>Aktives Fenster lesbar</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>App desktop ID</source>
        <translation>Desktop-ID der App</translation>
    </message>
    <message>
        <source>TallowMark desktop ID</source>
        <translation>Desktop-ID von TallowMark</translation>
    </message>
    <message>
        <source>Package signature</source>
        <translation>Paketsignatur</translation>
    </message>
    <message>
        <source>Data folder</source>
        <translation>Datenordner</translation>
    </message>
    <message>
        <source>Your notes, links, tasks, and media stay on this computer. No account required.</source>
        <translation>Ihre Notizen, Links, Aufgaben und Medien bleiben auf diesem Computer. Kein Konto nötig.</translation>
    </message>
    <message>
        <source>Keeps TallowMark ready in your system tray.</source>
        <translation>Hält TallowMark im Systembereich bereit.</translation>
    </message>
    <message>
        <source>Press this anywhere on your desktop.</source>
        <translation>Drücken Sie diese Tasten überall auf dem Desktop.</translation>
    </message>
    <message>
        <source>Project-aware notes need a window manager that reports the active window. They turn on once one runs.</source>
        <translation>Projektbezogene Notizen brauchen einen Fenstermanager, der das aktive Fenster meldet. Sie schalten sich ein, sobald einer läuft.</translation>
    </message>
    <message>
        <source>Firefox</source>
        <translation>Firefox</translation>
    </message>
    <message>
        <source>Unavailable on Wayland</source>
        <translation>Unter Wayland nicht verfügbar</translation>
    </message>
    <message>
        <source>This Wayland desktop does not tell other programs which window is in front, so notes taken over its windows are filed under the file manager.</source>
        <translation>Diese Wayland-Arbeitsumgebung teilt anderen Programmen nicht mit, welches Fenster vorn ist. Notizen über ihren Fenstern werden daher unter dem Dateimanager abgelegt.</translation>
    </message>
    <message>
        <source>Project-aware notes need to know the window in front, which this Wayland desktop does not tell other programs.</source>
        <translation>Projektbezogene Notizen müssen das vordere Fenster kennen, das diese Wayland-Arbeitsumgebung anderen Programmen nicht mitteilt.</translation>
    </message>
    <message>
        <source>Linux has no privacy pane for this: in a Wayland session, window titles can be read where the compositor lists its windows (sway, Hyprland, labwc, river, Wayfire) or KWin tells the active one (KDE Plasma).</source>
        <translation>Linux hat dafür keine Datenschutz-Einstellung: In einer Wayland-Sitzung lassen sich Fenstertitel lesen, wo der Compositor seine Fenster auflistet (sway, Hyprland, labwc, river, Wayfire) oder KWin das aktive meldet (KDE Plasma).</translation>
    </message>
    <message>
        <source>Unavailable on Wayland: this desktop lends no global shortcut. Bind tallowmark --toggle-card to a key in its keyboard settings.</source>
        <translation>Unter Wayland nicht verfügbar: Diese Arbeitsumgebung stellt kein globales Tastenkürzel bereit. Legen Sie tallowmark --toggle-card in ihren Tastatureinstellungen auf eine Taste.</translation>
    </message>
    <message>
        <source>Declined on Wayland: the shortcut was turned down in the desktop’s dialog. Choose it again to be asked once more, or bind tallowmark --toggle-card to a key in the desktop’s keyboard settings.</source>
        <translation>Unter Wayland abgelehnt: Das Tastenkürzel wurde im Dialog der Arbeitsumgebung abgelehnt. Wählen Sie es erneut, um noch einmal gefragt zu werden, oder legen Sie tallowmark --toggle-card in den Tastatureinstellungen der Arbeitsumgebung auf eine Taste.</translation>
    </message>
    <message>
        <source>Unavailable on Wayland: the desktop’s shortcut service did not bind the shortcut. Bind tallowmark --toggle-card to a key in its keyboard settings.</source>
        <translation>Unter Wayland nicht verfügbar: Der Tastenkürzel-Dienst der Arbeitsumgebung hat das Kürzel nicht belegt. Legen Sie tallowmark --toggle-card in ihren Tastatureinstellungen auf eine Taste.</translation>
    </message>
    <message>
        <source>Unavailable on Wayland: a Wayland desktop does not show other programs where the pointer is.</source>
        <translation>Unter Wayland nicht verfügbar: Eine Wayland-Arbeitsumgebung zeigt anderen Programmen nicht, wo der Zeiger ist.</translation>
    </message>
    <message>
        <source>The app in front cannot be read on this Wayland desktop.</source>
        <translation>Die vordere App lässt sich in dieser Wayland-Arbeitsumgebung nicht lesen.</translation>
    </message>
    <message>
        <source>The app in front could not be read on this Wayland desktop. Notes taken over it are filed under the file manager.</source>
        <translation>Die vordere App ließ sich in dieser Wayland-Arbeitsumgebung nicht lesen. Notizen darüber werden unter dem Dateimanager abgelegt.</translation>
    </message>
    <message>
        <source>Press this anywhere on your desktop, where it lends the shortcut.</source>
        <translation>Drücken Sie diese Tasten überall auf dem Desktop, sofern er das Kürzel bereitstellt.</translation>
    </message>
    <message>
        <source>Needs the accessibility switch</source>
        <translation>Braucht den Barrierefreiheit-Schalter</translation>
    </message>
    <message>
        <source>GNOME tells which window is in front only while its accessibility switch is on: turn on website notes. Until then notes taken over its windows are filed under the file manager.</source>
        <translation>GNOME meldet das vordere Fenster nur, solange sein Barrierefreiheit-Schalter an ist: Schalten Sie Website-Notizen ein. Bis dahin werden Notizen über seinen Fenstern unter dem Dateimanager abgelegt.</translation>
    </message>
    <message>
        <source>On GNOME this needs the accessibility switch, which website notes turn on. GNOME keeps it as a setting; apps started before it was on (Chromium, Electron, Qt) are seen once restarted.</source>
        <translation>Unter GNOME braucht dies den Barrierefreiheit-Schalter, den Website-Notizen einschalten. GNOME behält ihn als Einstellung; Apps, die vorher gestartet wurden (Chromium, Electron, Qt), werden nach einem Neustart erkannt.</translation>
    </message>
    <message>
        <source>Linux has no privacy pane for this: on GNOME, windows tell which one is in front through the accessibility switch that website notes turn on. GNOME keeps it as a setting; apps started before it was on (Chromium, Electron, Qt) are seen once restarted.</source>
        <translation>Linux hat dafür keine Datenschutz-Einstellung: Unter GNOME melden Fenster über den Barrierefreiheit-Schalter, den Website-Notizen einschalten, welches vorn ist. GNOME behält ihn als Einstellung; Apps, die vorher gestartet wurden (Chromium, Electron, Qt), werden nach einem Neustart erkannt.</translation>
    </message>
    <message>
        <source>Linux has no privacy pane for this: window titles can be read wherever the window manager reports the active window.</source>
        <translation>Linux hat dafür keine Datenschutz-Einstellung: Fenstertitel lassen sich überall lesen, wo der Fenstermanager das aktive Fenster meldet.</translation>
    </message>
    <message>
        <source>Shortcut unavailable. Choose another shortcut.</source>
        <translation>Tastenkürzel nicht verfügbar. Wählen Sie ein anderes.</translation>
    </message>
    <message>
        <source>Needs a different shortcut</source>
        <translation>Braucht ein anderes Tastenkürzel</translation>
    </message>
    <message>
        <source>The shortcut was declined in the desktop’s dialog. Choose it again to be asked once more.</source>
        <translation>Das Tastenkürzel wurde im Dialog der Arbeitsumgebung abgelehnt. Wählen Sie es erneut, um noch einmal gefragt zu werden.</translation>
    </message>
    <message>
        <source>The desktop could not bind the shortcut.</source>
        <translation>Die Arbeitsumgebung konnte das Tastenkürzel nicht belegen.</translation>
    </message>
    <message>
        <source>Open TallowMark by resting your cursor in a chosen screen corner.</source>
        <translation>Öffnen Sie TallowMark, indem Sie den Zeiger in einer gewählten Bildschirmecke ruhen lassen.</translation>
    </message>
    <message>
        <source>The app in front cannot be read.</source>
        <translation>Die vordere App lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The app in front could not be read. Notes taken over it are filed under the file manager.</source>
        <translation>Die vordere App ließ sich nicht lesen. Notizen darüber werden unter dem Dateimanager abgelegt.</translation>
    </message>
</context>
<context>
    <name>QuickCard</name>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Local storage unavailable. Try restarting TallowMark.</source>
        <translation>Lokaler Speicher nicht verfügbar. Starten Sie TallowMark neu.</translation>
    </message>
    <message>
        <source>This item no longer exists. Your text is kept.</source>
        <translation>Dieser Eintrag existiert nicht mehr. Ihr Text bleibt erhalten.</translation>
    </message>
    <message>
        <source>Skipped diagnostic text. Your text is kept.</source>
        <translation>Diagnosetext übersprungen. Ihr Text bleibt erhalten.</translation>
    </message>
    <message>
        <source>Restored what couldn’t be saved last time.</source>
        <translation>Wiederhergestellt, was letztes Mal nicht gespeichert werden konnte.</translation>
    </message>
    <message>
        <source>Too long to save: an item holds at most 100,000 characters. Your text is kept.</source>
        <translation>Zu lang zum Speichern: Ein Eintrag fasst höchstens 100.000 Zeichen. Ihr Text bleibt erhalten.</translation>
    </message>
    <message>
        <source>Too long to edit: this item holds more than 100,000 characters. It is shown shortened.</source>
        <translation>Zu lang zum Bearbeiten: Dieser Eintrag hat mehr als 100.000 Zeichen. Er wird gekürzt angezeigt.</translation>
    </message>
    <message>
        <source>Too long to paste: an item holds at most 100,000 characters.</source>
        <translation>Zu lang zum Einfügen: Ein Eintrag fasst höchstens 100.000 Zeichen.</translation>
    </message>
    <message>
        <source>Couldn’t open that link.</source>
        <translation>Der Link ließ sich nicht öffnen.</translation>
    </message>
    <message>
        <source>Couldn’t save changes. Try again.</source>
        <translation>Änderungen nicht gespeichert. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Context key copied</source>
        <translation>Kontextschlüssel kopiert</translation>
    </message>
    <message>
        <source>Switched to %1</source>
        <translation>Zu %1 gewechselt</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Couldn’t save image. Try copying it again.</source>
        <translation>Bild nicht gespeichert. Kopieren Sie es erneut.</translation>
    </message>
    <message>
        <source>Media saved</source>
        <translation>Medien gespeichert</translation>
    </message>
    <message>
        <source>Couldn’t save this item. Try again.</source>
        <translation>Eintrag nicht gespeichert. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Couldn’t save this link. Try again.</source>
        <translation>Link nicht gespeichert. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Couldn’t save this page. Try again.</source>
        <translation>Seite nicht gespeichert. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Website detection unavailable. TallowMark will save to the browser app instead.</source>
        <translation>Website-Erkennung nicht verfügbar. TallowMark speichert stattdessen beim Browser.</translation>
    </message>
    <message>
        <source>Note saved</source>
        <translation>Notiz gespeichert</translation>
    </message>
    <message>
        <source>Task added</source>
        <translation>Aufgabe hinzugefügt</translation>
    </message>
    <message>
        <source>Link saved</source>
        <translation>Link gespeichert</translation>
    </message>
    <message>
        <source>Paste an image to save media...</source>
        <translation>Bild einfügen, um es zu speichern …</translation>
    </message>
    <message>
        <source>Write a note...</source>
        <translation>Notiz schreiben …</translation>
    </message>
    <message>
        <source>Write a note for this app...</source>
        <translation>Notiz zu dieser App schreiben …</translation>
    </message>
    <message>
        <source>Write a note for this project...</source>
        <translation>Notiz zu diesem Projekt schreiben …</translation>
    </message>
    <message>
        <source>Write a note for this website...</source>
        <translation>Notiz zu dieser Website schreiben …</translation>
    </message>
    <message>
        <source>Paste a link...</source>
        <translation>Link einfügen …</translation>
    </message>
    <message>
        <source>Paste a link for this app...</source>
        <translation>Link zu dieser App einfügen …</translation>
    </message>
    <message>
        <source>Paste a link for this project...</source>
        <translation>Link zu diesem Projekt einfügen …</translation>
    </message>
    <message>
        <source>Paste a link for this website...</source>
        <translation>Link zu dieser Website einfügen …</translation>
    </message>
    <message>
        <source>Add a task...</source>
        <translation>Aufgabe hinzufügen …</translation>
    </message>
    <message>
        <source>Add a task for this app...</source>
        <translation>Aufgabe zu dieser App hinzufügen …</translation>
    </message>
    <message>
        <source>Add a task for this project...</source>
        <translation>Aufgabe zu diesem Projekt hinzufügen …</translation>
    </message>
    <message>
        <source>Add a task for this website...</source>
        <translation>Aufgabe zu dieser Website hinzufügen …</translation>
    </message>
    <message>
        <source>Paste an image to save media.</source>
        <translation>Fügen Sie ein Bild ein, um es zu speichern.</translation>
    </message>
    <message>
        <source>Paste a URL to save a link.</source>
        <translation>Fügen Sie eine URL ein, um einen Link zu speichern.</translation>
    </message>
    <message>
        <source>Page saved</source>
        <translation>Seite gespeichert</translation>
    </message>
    <message>
        <source>Media Preview</source>
        <translation>Medienvorschau</translation>
    </message>
    <message>
        <source>Item kinds</source>
        <translation>Eintragsarten</translation>
    </message>
    <message>
        <source>Save to %1</source>
        <translation>In %1 speichern</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Speichern in</translation>
    </message>
    <message>
        <source>Expand / Show all</source>
        <translation>Erweitern / Alle anzeigen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Save current page</source>
        <translation>Aktuelle Seite speichern</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Copy context key</source>
        <translation>Kontextschlüssel kopieren</translation>
    </message>
    <message>
        <source>Clear input</source>
        <translation>Eingabe leeren</translation>
    </message>
    <message>
        <source>Add a caption…</source>
        <translation>Bildtext hinzufügen …</translation>
    </message>
    <message>
        <source>Image ready to save</source>
        <translation>Bild bereit zum Speichern</translation>
    </message>
    <message>
        <source>Receiving…</source>
        <translation>Wird empfangen …</translation>
    </message>
    <message>
        <source>The image is still arriving.</source>
        <translation>Das Bild wird noch empfangen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Keine Vorschau verfügbar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Wieder öffnen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Open in Expanded View</source>
        <translation>In erweiterter Ansicht öffnen</translation>
    </message>
    <message>
        <source>Saving to %1</source>
        <translation>Speichert in %1</translation>
    </message>
    <message>
        <source>Switch to %1</source>
        <translation>Zu %1 wechseln</translation>
    </message>
    <message>
        <source>Switch to</source>
        <translation>Wechseln zu</translation>
    </message>
    <message>
        <source>No notes here yet.</source>
        <translation>Hier gibt es noch keine Notizen.</translation>
    </message>
    <message>
        <source>No links saved here yet.</source>
        <translation>Hier sind noch keine Links gespeichert.</translation>
    </message>
    <message>
        <source>No tasks here yet.</source>
        <translation>Hier gibt es noch keine Aufgaben.</translation>
    </message>
    <message>
        <source>No media here yet.</source>
        <translation>Hier gibt es noch keine Medien.</translation>
    </message>
    <message>
        <source>Write something you’ll want to remember next time.</source>
        <translation>Schreiben Sie etwas auf, an das Sie sich beim nächsten Mal erinnern möchten.</translation>
    </message>
    <message>
        <source>Paste a URL to save one.</source>
        <translation>Fügen Sie eine URL ein, um einen zu speichern.</translation>
    </message>
    <message>
        <source>Use the Tasks tab to add one.</source>
        <translation>Fügen Sie im Reiter „Aufgaben“ eine hinzu.</translation>
    </message>
    <message>
        <source>Paste an image to save one.</source>
        <translation>Fügen Sie ein Bild ein, um es zu speichern.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Search this context...</source>
        <translation>In diesem Kontext suchen …</translation>
    </message>
    <message>
        <source>Copy image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Text kopieren</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>App notes</source>
        <translation>App-Notizen</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Shortcut not registered yet.</source>
        <translation>Tastenkürzel noch nicht registriert.</translation>
    </message>
    <message>
        <source>Shortcut not registered.</source>
        <translation>Tastenkürzel nicht registriert.</translation>
    </message>
    <message>
        <source>Waiting for the desktop to confirm %1.</source>
        <translation>Warten, bis die Arbeitsumgebung %1 bestätigt.</translation>
    </message>
    <message>
        <source>Registered %1</source>
        <translation>%1 registriert</translation>
    </message>
    <message>
        <source>TallowMark gives every app, website, and project its own memory.</source>
        <translation>TallowMark gibt jeder App, Website und jedem Projekt ein eigenes Gedächtnis.</translation>
    </message>
    <message>
        <source>About TallowMark</source>
        <translation>Über TallowMark</translation>
    </message>
    <message>
        <source>Open Website</source>
        <translation>Website öffnen</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Keep TallowMark calm, clear, and comfortable in the way you prefer.</source>
        <translation>Gestalten Sie TallowMark ruhig, klar und angenehm – so, wie Sie es mögen.</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Farbschema</translation>
    </message>
    <message>
        <source>Card Style</source>
        <translation>Kartenstil</translation>
    </message>
    <message>
        <source>Reduce transparency</source>
        <translation>Transparenz reduzieren</translation>
    </message>
    <message>
        <source>Use a steadier solid surface instead of glass-heavy panels.</source>
        <translation>Eine ruhige, deckende Fläche statt gläserner Felder verwenden.</translation>
    </message>
    <message>
        <source>Reduce motion</source>
        <translation>Bewegung reduzieren</translation>
    </message>
    <message>
        <source>Make section changes and UI transitions feel quieter.</source>
        <translation>Seitenwechsel und Übergänge ruhiger gestalten.</translation>
    </message>
    <message>
        <source>Frosted</source>
        <translation>Milchglas</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Deckend</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>See where TallowMark stores everything locally, export what matters, and clear lightweight caches.</source>
        <translation>Sehen Sie, wo TallowMark alles lokal speichert, exportieren Sie, was wichtig ist, und leeren Sie Zwischenspeicher.</translation>
    </message>
    <message>
        <source>Local Storage</source>
        <translation>Lokaler Speicher</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Zwischenspeicher</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Exports are saved locally to the destination you choose. TallowMark does not upload your data.</source>
        <translation>Exporte werden lokal am gewählten Ziel gespeichert. TallowMark lädt Ihre Daten nicht hoch.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Export backup as JSON</source>
        <translation>Sicherung als JSON exportieren</translation>
    </message>
    <message>
        <source>Save contexts, notes, tasks, links, media, projects, and attachment files in a full local backup bundle.</source>
        <translation>Kontexte, Notizen, Aufgaben, Links, Medien, Projekte und Anhänge in einer vollständigen lokalen Sicherung speichern.</translation>
    </message>
    <message>
        <source>Export JSON</source>
        <translation>JSON exportieren</translation>
    </message>
    <message>
        <source>Export notes as Markdown</source>
        <translation>Notizen als Markdown exportieren</translation>
    </message>
    <message>
        <source>Create a readable folder export grouped by app, project, and website context.</source>
        <translation>Einen lesbaren Ordner erstellen, gegliedert nach App, Projekt und Website.</translation>
    </message>
    <message>
        <source>Export Markdown</source>
        <translation>Markdown exportieren</translation>
    </message>
    <message>
        <source>Import backup</source>
        <translation>Sicherung importieren</translation>
    </message>
    <message>
        <source>Import a local backup bundle without replacing existing TallowMark data.</source>
        <translation>Eine lokale Sicherung importieren, ohne vorhandene TallowMark-Daten zu ersetzen.</translation>
    </message>
    <message>
        <source>Import Backup</source>
        <translation>Sicherung importieren</translation>
    </message>
    <message>
        <source>Favicons</source>
        <translation>Favicons</translation>
    </message>
    <message>
        <source>Website icons fetched for website memory.</source>
        <translation>Geladene Website-Symbole für Website-Notizen.</translation>
    </message>
    <message>
        <source>App icons</source>
        <translation>App-Symbole</translation>
    </message>
    <message>
        <source>Cached app icons used across TallowMark.</source>
        <translation>Zwischengespeicherte App-Symbole für ganz TallowMark.</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Vorschaubilder</translation>
    </message>
    <message>
        <source>Image previews generated for media items.</source>
        <translation>Erzeugte Bildvorschauen für Medien.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Data location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Fehlersuche</translation>
    </message>
    <message>
        <source>Live context details and reset tools for setup, permissions, and trigger troubleshooting.</source>
        <translation>Aktuelle Kontextdetails und Werkzeuge zum Zurücksetzen bei Problemen mit Einrichtung, Berechtigungen und Auslösern.</translation>
    </message>
    <message>
        <source>Developer Controls</source>
        <translation>Entwicklerwerkzeuge</translation>
    </message>
    <message>
        <source>Keep developer tools visible</source>
        <translation>Entwicklerwerkzeuge anzeigen</translation>
    </message>
    <message>
        <source>Leave this section available in Settings.</source>
        <translation>Diesen Bereich in den Einstellungen behalten.</translation>
    </message>
    <message>
        <source>Show context inspector</source>
        <translation>Kontextinspektor anzeigen</translation>
    </message>
    <message>
        <source>Reveal the current app, window, context, and layer details below.</source>
        <translation>Zeigt unten Details zu aktueller App, Fenster, Kontext und Ebene.</translation>
    </message>
    <message>
        <source>Show logs</source>
        <translation>Protokolle anzeigen</translation>
    </message>
    <message>
        <source>Reveal extra permission and status details in this section.</source>
        <translation>Zeigt in diesem Bereich weitere Details zu Berechtigungen und Status.</translation>
    </message>
    <message>
        <source>Live State</source>
        <translation>Aktueller Zustand</translation>
    </message>
    <message>
        <source>Context Inspector</source>
        <translation>Kontextinspektor</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Resets</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset onboarding</source>
        <translation>Einführung zurücksetzen</translation>
    </message>
    <message>
        <source>Make TallowMark show first-run onboarding again on the next launch.</source>
        <translation>TallowMark zeigt die Einführung beim nächsten Start erneut.</translation>
    </message>
    <message>
        <source>Reset hot corner settings</source>
        <translation>Aktive Ecke zurücksetzen</translation>
    </message>
    <message>
        <source>Return the trigger corner, delay, zone, and cooldown to defaults.</source>
        <translation>Ecke, Verzögerung, Bereich und Pause auf die Vorgaben zurücksetzen.</translation>
    </message>
    <message>
        <source>Reset hot corner</source>
        <translation>Ecke zurücksetzen</translation>
    </message>
    <message>
        <source>Reset beta data</source>
        <translation>Beta-Daten zurücksetzen</translation>
    </message>
    <message>
        <source>Clear local notes, links, tasks, media, the onboarding state, and cached icons for a fresh test pass.</source>
        <translation>Lokale Notizen, Links, Aufgaben, Medien, den Einführungsstand und zwischengespeicherte Symbole für einen neuen Testlauf löschen.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>A few TallowMark-wide controls for launch behavior, onboarding, and quick access.</source>
        <translation>Einige Einstellungen für Start, Einführung und Schnellzugriff.</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Open the core TallowMark surfaces or walk through setup again.</source>
        <translation>Die wichtigsten TallowMark-Fenster öffnen oder die Einrichtung erneut durchlaufen.</translation>
    </message>
    <message>
        <source>Show onboarding again</source>
        <translation>Einführung erneut zeigen</translation>
    </message>
    <message>
        <source>Replay the first-run setup and permission guide.</source>
        <translation>Einrichtung und Berechtigungen erneut durchgehen.</translation>
    </message>
    <message>
        <source>Show dashboard</source>
        <translation>Dashboard anzeigen</translation>
    </message>
    <message>
        <source>Open the full library and context view.</source>
        <translation>Die ganze Sammlung mit allen Kontexten öffnen.</translation>
    </message>
    <message>
        <source>Quit TallowMark</source>
        <translation>TallowMark beenden</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
    <message>
        <source>Open TallowMark when you sign in.</source>
        <translation>TallowMark bei der Anmeldung öffnen.</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>This turns on the desktop&apos;s accessibility switch.</source>
        <translation>Dies schaltet die Barrierefreiheit des Desktops ein.</translation>
    </message>
    <message>
        <source>The desktop&apos;s accessibility switch is on for this session.</source>
        <translation>Die Barrierefreiheit des Desktops ist für diese Sitzung eingeschaltet.</translation>
    </message>
    <message>
        <source>Project-aware notes</source>
        <translation>Projektbezogene Notizen</translation>
    </message>
    <message>
        <source>Needed for project-aware notes in apps like Cursor and VS Code.</source>
        <translation>Nötig für projektbezogene Notizen in Apps wie Cursor und VS Code.</translation>
    </message>
    <message>
        <source>TallowMark uses this only to read the active window title. It does not record your screen.</source>
        <translation>TallowMark liest damit nur den Titel des aktiven Fensters. Der Bildschirm wird nicht aufgezeichnet.</translation>
    </message>
    <message>
        <source>Website notes</source>
        <translation>Website-Notizen</translation>
    </message>
    <message>
        <source>TallowMark reads only the active tab URL and title for website notes.</source>
        <translation>TallowMark liest für Website-Notizen nur Adresse und Titel des aktiven Tabs.</translation>
    </message>
    <message>
        <source>It does not read page content or browsing history.</source>
        <translation>Seiteninhalte und Verlauf werden nicht gelesen.</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Berechtigungen</translation>
    </message>
    <message>
        <source>Give TallowMark a little more context when you want project-aware or website-aware memory.</source>
        <translation>Geben Sie TallowMark etwas mehr Kontext für Notizen pro Projekt oder Website.</translation>
    </message>
    <message>
        <source>TallowMark does not record your screen or read page content.</source>
        <translation>TallowMark zeichnet Ihren Bildschirm nicht auf und liest keine Seiteninhalte.</translation>
    </message>
    <message>
        <source>If you skip these permissions, TallowMark still works for current app memory.</source>
        <translation>Auch ohne diese Berechtigungen funktionieren Notizen zur aktuellen App.</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Turn on website notes?</source>
        <translation>Website-Notizen einschalten?</translation>
    </message>
    <message>
        <source>Current active app</source>
        <translation>Aktive App</translation>
    </message>
    <message>
        <source>Current window title</source>
        <translation>Aktueller Fenstertitel</translation>
    </message>
    <message>
        <source>Resolved context key</source>
        <translation>Ermittelter Kontextschlüssel</translation>
    </message>
    <message>
        <source>Selected context layer</source>
        <translation>Gewählte Kontextebene</translation>
    </message>
    <message>
        <source>Database path</source>
        <translation>Datenbankpfad</translation>
    </message>
    <message>
        <source>Context type</source>
        <translation>Kontexttyp</translation>
    </message>
    <message>
        <source>Display title</source>
        <translation>Angezeigter Titel</translation>
    </message>
    <message>
        <source>Display subtitle</source>
        <translation>Angezeigter Untertitel</translation>
    </message>
    <message>
        <source>Accessibility status</source>
        <translation>Status der Barrierefreiheit</translation>
    </message>
    <message>
        <source>TallowMark app path</source>
        <translation>Programmpfad von TallowMark</translation>
    </message>
    <message>
        <source>Onboarding completed</source>
        <translation>Einführung abgeschlossen</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Not completed</source>
        <translation>Nicht abgeschlossen</translation>
    </message>
    <message>
        <source>Onboarding version</source>
        <translation>Version der Einführung</translation>
    </message>
    <message>
        <source>Unset</source>
        <translation>Nicht gesetzt</translation>
    </message>
    <message>
        <source>Onboarding scope</source>
        <translation>Installationsart der Einführung</translation>
    </message>
    <message>
        <source>Browser URL status</source>
        <translation>Status der Browser-Adresse</translation>
    </message>
    <message>
        <source>Last browser permission detail</source>
        <translation>Letzte Meldung zur Browser-Berechtigung</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Triggers</source>
        <translation>Auslöser</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message numerus="yes">
        <source> %Ln stored rows could not be read and were left out.</source>
        <translation>
            <numerusform> %Ln gespeicherte Zeile konnte nicht gelesen werden und wurde ausgelassen.</numerusform>
            <numerusform> %Ln gespeicherte Zeilen konnten nicht gelesen werden und wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> %Ln images were missing.</source>
        <translation>
            <numerusform> %Ln Bild fehlte.</numerusform>
            <numerusform> %Ln Bilder fehlten.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> %Ln records have the id of a stored one but other content; the stored ones were kept.</source>
        <translation>
            <numerusform> %Ln Datensatz hat die Kennung eines gespeicherten, aber anderen Inhalt; der gespeicherte wurde behalten.</numerusform>
            <numerusform> %Ln Datensätze haben die Kennung gespeicherter, aber anderen Inhalt; die gespeicherten wurden behalten.</numerusform>
        </translation>
    </message>
    <message>
        <source>TallowMark will open when you log in.</source>
        <translation>TallowMark öffnet sich bei der Anmeldung.</translation>
    </message>
    <message>
        <source>Needs approval</source>
        <translation>Bestätigung nötig</translation>
    </message>
    <message>
        <source>TallowMark launches only when you open it.</source>
        <translation>TallowMark startet nur, wenn Sie es öffnen.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Launch at login is not available in this environment.</source>
        <translation>Start bei Anmeldung ist in dieser Umgebung nicht verfügbar.</translation>
    </message>
    <message>
        <source>Launch at login enabled.</source>
        <translation>Start bei Anmeldung eingeschaltet.</translation>
    </message>
    <message>
        <source>Launch at login disabled.</source>
        <translation>Start bei Anmeldung ausgeschaltet.</translation>
    </message>
    <message>
        <source>Local data folder is unavailable.</source>
        <translation>Der lokale Datenordner ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Favicon cache is unavailable.</source>
        <translation>Der Favicon-Zwischenspeicher ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Couldn’t clear favicon cache. Try again.</source>
        <translation>Der Favicon-Zwischenspeicher konnte nicht geleert werden. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cleared favicon cache.</source>
        <translation>Favicon-Zwischenspeicher geleert.</translation>
    </message>
    <message>
        <source>App icon cache is unavailable.</source>
        <translation>Der Zwischenspeicher für App-Symbole ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Couldn’t clear app icon cache. Try again.</source>
        <translation>Der Zwischenspeicher für App-Symbole konnte nicht geleert werden. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cleared app icon cache.</source>
        <translation>Zwischenspeicher für App-Symbole geleert.</translation>
    </message>
    <message>
        <source>Thumbnail cache is unavailable.</source>
        <translation>Der Zwischenspeicher für Vorschaubilder ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Couldn’t clear thumbnail cache. Try again.</source>
        <translation>Der Zwischenspeicher für Vorschaubilder konnte nicht geleert werden. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cleared thumbnail cache.</source>
        <translation>Zwischenspeicher für Vorschaubilder geleert.</translation>
    </message>
    <message>
        <source>Onboarding reset. It will appear again on next launch.</source>
        <translation>Einführung zurückgesetzt. Sie erscheint beim nächsten Start erneut.</translation>
    </message>
    <message>
        <source>Hot corner settings reset.</source>
        <translation>Aktive Ecke zurückgesetzt.</translation>
    </message>
    <message>
        <source>Couldn’t reset local beta data. Restart TallowMark and try again.</source>
        <translation>Die lokalen Beta-Daten konnten nicht zurückgesetzt werden. Starten Sie TallowMark neu und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cleared local beta data. TallowMark is reset to a fresh state.</source>
        <translation>Lokale Beta-Daten gelöscht. TallowMark ist wieder im Ausgangszustand.</translation>
    </message>
    <message>
        <source>Import failed. Choose a valid TallowMark backup and try again.</source>
        <translation>Import fehlgeschlagen. Wählen Sie eine gültige TallowMark-Sicherung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Import failed. </source>
        <translation>Import fehlgeschlagen. </translation>
    </message>
    <message>
        <source>Exported JSON backup with %1 contexts, %2 items, and %3 attachments.</source>
        <translation>JSON-Sicherung exportiert: %1 Kontexte, %2 Einträge und %3 Anhänge.</translation>
    </message>
    <message>
        <source>Export failed. Choose another location and try again.</source>
        <translation>Export fehlgeschlagen. Wählen Sie einen anderen Ort und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Exported Markdown for %1 contexts with %2 media attachments copied locally.</source>
        <translation>Markdown für %1 Kontexte exportiert, %2 Medienanhänge lokal kopiert.</translation>
    </message>
    <message>
        <source>Imported %1 contexts, %2 notes, and %3 attachments. Skipped %4 duplicates.</source>
        <translation>%1 Kontexte, %2 Notizen und %3 Anhänge importiert. %4 Duplikate übersprungen.</translation>
    </message>
    <message>
        <source> Left out %1 attachments that were not usable images.</source>
        <translation> %1 Anhänge ohne verwendbares Bild ausgelassen.</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Wird geprüft</translation>
    </message>
    <message>
        <source>Settings pages</source>
        <translation>Einstellungsseiten</translation>
    </message>
    <message>
        <source>Local-first</source>
        <translation>Lokal zuerst</translation>
    </message>
    <message>
        <source>TallowMark Settings</source>
        <translation>TallowMark-Einstellungen</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Neues Kürzel drücken …</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Open TallowMark by resting your cursor in a chosen screen corner.</source>
        <translation>TallowMark öffnen, indem der Zeiger in einer gewählten Bildschirmecke verweilt.</translation>
    </message>
    <message>
        <source>Bind tallowmark --toggle-card to a key of the desktop; it opens and closes the card like the shortcut.
sway: bindsym Ctrl+Shift+space exec tallowmark --toggle-card
GNOME: Settings &gt; Keyboard &gt; Custom Shortcuts, command tallowmark --toggle-card
KDE Plasma: System Settings &gt; Shortcuts &gt; Add New &gt; Command, command tallowmark --toggle-card</source>
        <translation>Legen Sie tallowmark --toggle-card auf eine Taste des Desktops; der Befehl öffnet und schließt die Karte wie das Tastenkürzel.
sway: bindsym Ctrl+Shift+space exec tallowmark --toggle-card
GNOME: Einstellungen &gt; Tastatur &gt; Eigene Tastenkombinationen, Befehl tallowmark --toggle-card
KDE Plasma: Systemeinstellungen &gt; Kurzbefehle &gt; Neu hinzufügen &gt; Befehl, Befehl tallowmark --toggle-card</translation>
    </message>
    <message>
        <source>Choose the quickest way to open TallowMark without interrupting what you’re doing.</source>
        <translation>Wählen Sie den schnellsten Weg, TallowMark zu öffnen, ohne Ihre Arbeit zu unterbrechen.</translation>
    </message>
    <message>
        <source>Hot Corner</source>
        <translation>Aktive Ecke</translation>
    </message>
    <message>
        <source>Enable hot corner</source>
        <translation>Aktive Ecke einschalten</translation>
    </message>
    <message>
        <source>Default corner: %1</source>
        <translation>Vorgabe: %1</translation>
    </message>
    <message>
        <source>Corner</source>
        <translation>Ecke</translation>
    </message>
    <message>
        <source>Pick the edge TallowMark should listen to.</source>
        <translation>Die Ecke, auf die TallowMark achten soll.</translation>
    </message>
    <message>
        <source>Hover delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>How long the pointer stays in the corner before TallowMark opens.</source>
        <translation>Wie lange der Zeiger in der Ecke bleibt, bevor TallowMark sich öffnet.</translation>
    </message>
    <message>
        <source>Activation zone</source>
        <translation>Auslösebereich</translation>
    </message>
    <message>
        <source>The size of the live corner area.</source>
        <translation>Die Größe des aktiven Eckbereichs.</translation>
    </message>
    <message>
        <source>Cooldown</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>A short pause after TallowMark opens, so the corner feels calm.</source>
        <translation>Eine kurze Pause nach dem Öffnen, damit die Ecke ruhig bleibt.</translation>
    </message>
    <message>
        <source>Keyboard Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Default shortcut: %1</source>
        <translation>Vorgabe: %1</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Current shortcut</source>
        <translation>Aktuelles Kürzel</translation>
    </message>
    <message>
        <source>Desktop shortcut</source>
        <translation>Kürzel des Desktops</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Waiting for the desktop</source>
        <translation>Wartet auf den Desktop</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Needs a different shortcut</source>
        <translation>Anderes Kürzel nötig</translation>
    </message>
    <message>
        <source> A saved link’s page is fetched from its own site for its title. The domain of each saved link and of each website you take notes on goes to a favicon service for its icon; the settings file chooses the service or turns it off.</source>
        <translation> Die Seite eines gespeicherten Links wird für ihren Titel von ihrer eigenen Website geladen. Die Domain jedes gespeicherten Links und jeder Website, zu der Sie Notizen machen, geht für ihr Symbol an einen Favicon-Dienst; die Einstellungsdatei wählt den Dienst oder schaltet ihn ab.</translation>
    </message>
    <message>
        <source>%1 is not used: without Ctrl, Alt or Super it would take that key from every app. Choose another shortcut.</source>
        <translation>%1 wird nicht verwendet: Ohne Strg, Alt oder Super nähme es diese Taste allen anderen Apps weg. Wählen Sie ein anderes Tastenkürzel.</translation>
    </message>
    <message>
        <source>Show onboarding</source>
        <translation>Einführung anzeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Empty…</source>
        <translation>Leeren…</translation>
    </message>
    <message numerus="yes">
        <source>%n images no item named were moved here. They stay until you empty the folder.</source>
        <translation>
            <numerusform>%n Bild, das kein Eintrag nannte, wurde hierher verschoben. Es bleibt, bis Sie den Ordner leeren.</numerusform>
            <numerusform>%n Bilder, die kein Eintrag nannte, wurden hierher verschoben. Sie bleiben, bis Sie den Ordner leeren.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n images no item named were moved here, the latest on %1. They stay until you empty the folder.</source>
        <translation>
            <numerusform>%n Bild, das kein Eintrag nannte, wurde am %1 hierher verschoben. Es bleibt, bis Sie den Ordner leeren.</numerusform>
            <numerusform>%n Bilder, die kein Eintrag nannte, wurden hierher verschoben, zuletzt am %1. Sie bleiben, bis Sie den Ordner leeren.</numerusform>
        </translation>
    </message>
    <message>
        <source>Empty Removed Media?</source>
        <translation>Removed Media leeren?</translation>
    </message>
    <message numerus="yes">
        <source>The %n images in it are deleted for good.</source>
        <translation>
            <numerusform>Das %n Bild darin wird endgültig gelöscht.</numerusform>
            <numerusform>Die %n Bilder darin werden endgültig gelöscht.</numerusform>
        </translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Removed Media is unavailable.</source>
        <translation>Removed Media ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Couldn’t empty Removed Media. Try again.</source>
        <translation>Removed Media konnte nicht geleert werden. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Emptied Removed Media.</source>
        <translation>Removed Media geleert.</translation>
    </message>
</context>
<context>
    <name>Sizes</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation>%1 PB</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Byte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>There is no damaged database to recover.</source>
        <translation>Es gibt keine beschädigte Datenbank, die wiederhergestellt werden könnte.</translation>
    </message>
    <message>
        <source>The damaged database could not be copied aside, so it was left as it is.</source>
        <translation>Die beschädigte Datenbank konnte nicht beiseitekopiert werden und bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The damaged database&apos;s journal could not be moved aside.</source>
        <translation>Das Journal der beschädigten Datenbank konnte nicht beiseitegelegt werden.</translation>
    </message>
    <message>
        <source>The new database could not take the damaged one&apos;s place.</source>
        <translation>Die neue Datenbank konnte die beschädigte nicht ersetzen.</translation>
    </message>
    <message>
        <source>Too large to paste: an image holds at most 250 megapixels.</source>
        <translation>Zu groß zum Einfügen: Ein Bild darf höchstens 250 Megapixel haben.</translation>
    </message>
    <message>
        <source>Another program has the database locked. Try again soon.</source>
        <translation>Ein anderes Programm sperrt die Datenbank. Bitte gleich erneut versuchen.</translation>
    </message>
    <message>
        <source>The disk is full. Free some space, then try again.</source>
        <translation>Der Datenträger ist voll. Geben Sie Platz frei und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The data folder is read-only; nothing can be saved.</source>
        <translation>Der Datenordner ist schreibgeschützt; nichts kann gespeichert werden.</translation>
    </message>
    <message>
        <source>The database file is read-only; nothing can be saved.</source>
        <translation>Die Datenbankdatei ist schreibgeschützt; nichts kann gespeichert werden.</translation>
    </message>
    <message>
        <source>A newer TallowMark made this database; opened read-only.</source>
        <translation>Eine neuere TallowMark-Version hat diese Datenbank angelegt; schreibgeschützt geöffnet.</translation>
    </message>
    <message>
        <source>tallowmark.sqlite is no TallowMark database; left untouched.</source>
        <translation>tallowmark.sqlite ist keine TallowMark-Datenbank; unverändert gelassen.</translation>
    </message>
    <message>
        <source>The database is damaged and no longer written; Recover builds a new one from what reads.</source>
        <translation>Die Datenbank ist beschädigt und wird nicht mehr beschrieben; „Wiederherstellen“ baut aus dem Lesbaren eine neue.</translation>
    </message>
    <message>
        <source>The database file was moved or deleted; put it back and restart TallowMark to save again.</source>
        <translation>Die Datenbankdatei wurde verschoben oder gelöscht; legen Sie sie zurück und starten Sie TallowMark neu, um wieder zu speichern.</translation>
    </message>
    <message>
        <source>The data folder was moved or deleted; put it back and restart TallowMark to save again.</source>
        <translation>Der Datenordner wurde verschoben oder gelöscht; legen Sie ihn zurück und starten Sie TallowMark neu, um wieder zu speichern.</translation>
    </message>
    <message numerus="yes">
        <source>Recovered %Ln records into a new database; the damaged one is kept as %1.</source>
        <translation>
            <numerusform>%Ln Datensatz in eine neue Datenbank gerettet; die beschädigte bleibt als %1 erhalten.</numerusform>
            <numerusform>%Ln Datensätze in eine neue Datenbank gerettet; die beschädigte bleibt als %1 erhalten.</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovery failed: %1</source>
        <translation>Wiederherstellung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Recovery failed.</source>
        <translation>Wiederherstellung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Every record found in the damaged database came back.</source>
        <translation>Jeder in der beschädigten Datenbank gefundene Datensatz wurde gerettet.</translation>
    </message>
    <message>
        <source>%1: %2 back, %3 could not be read.</source>
        <translation>%1: %2 gerettet, %3 nicht mehr lesbar.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln stand-ins were made for lost items and contexts that kept records still refer to.</source>
        <translation>
            <numerusform>%Ln Platzhalter wurde für einen verlorenen Eintrag oder Kontext angelegt, auf den gerettete Datensätze verweisen.</numerusform>
            <numerusform>%Ln Platzhalter wurden für verlorene Einträge und Kontexte angelegt, auf die gerettete Datensätze verweisen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Memories</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Contexts</source>
        <translation>Kontexte</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Project links</source>
        <translation>Projektverknüpfungen</translation>
    </message>
    <message>
        <source>Recovered</source>
        <translation>Gerettet</translation>
    </message>
    <message>
        <source>The database file is a link to another file, so it was not opened: %1</source>
        <translation>Die Datenbankdatei ist ein Verweis auf eine andere Datei und wurde deshalb nicht geöffnet: %1</translation>
    </message>
    <message>
        <source>Local storage unavailable.</source>
        <translation>Lokaler Speicher nicht verfügbar.</translation>
    </message>
    <message>
        <source>Images moved to Removed Media</source>
        <translation>Bilder nach Removed Media verschoben</translation>
    </message>
    <message numerus="yes">
        <source>%n images no item named were moved to Removed Media in the data folder, not deleted. Settings, Data shows them.</source>
        <translation>
            <numerusform>%n Bild, das kein Eintrag nannte, wurde in den Ordner Removed Media im Datenordner verschoben, nicht gelöscht. Einstellungen, Daten zeigt es.</numerusform>
            <numerusform>%n Bilder, die kein Eintrag nannte, wurden in den Ordner Removed Media im Datenordner verschoben, nicht gelöscht. Einstellungen, Daten zeigt sie.</numerusform>
        </translation>
    </message>
    <message>
        <source>tallowmark.sqlite is a link to another file and was left untouched; put the file itself in its place.</source>
        <translation>tallowmark.sqlite ist ein Verweis auf eine andere Datei und blieb unberührt; legen Sie die Datei selbst an ihre Stelle.</translation>
    </message>
    <message>
        <source>No record could be read back; the damaged database and the images stay as they were (kept as %1).</source>
        <translation>Kein Datensatz ließ sich lesen; die beschädigte Datenbank und die Bilder bleiben, wie sie waren (erhalten als %1).</translation>
    </message>
    <message>
        <source>Recovering %1 (table %2 of %3): %4 records back so far.</source>
        <translation>%1 werden wiederhergestellt (Tabelle %2 von %3): bisher %4 Datensätze gerettet.</translation>
    </message>
    <message>
        <source>Recovering: looking through the damaged pages (%1 %): %2 records back so far.</source>
        <translation>Wiederherstellung: die beschädigten Seiten werden durchsucht (%1 %): bisher %2 Datensätze gerettet.</translation>
    </message>
    <message>
        <source>Recovery stopped; the damaged database is as it was.</source>
        <translation>Wiederherstellung abgebrochen; die beschädigte Datenbank ist unverändert.</translation>
    </message>
    <message>
        <source>Recovering the damaged database…</source>
        <translation>Die beschädigte Datenbank wird wiederhergestellt…</translation>
    </message>
</context>
<context>
    <name>Transfer</name>
    <message>
        <source>Export TallowMark Backup</source>
        <translation>TallowMark-Sicherung exportieren</translation>
    </message>
    <message>
        <source>Export TallowMark Markdown</source>
        <translation>TallowMark als Markdown exportieren</translation>
    </message>
    <message>
        <source>Exporting JSON backup</source>
        <translation>JSON-Sicherung wird exportiert</translation>
    </message>
    <message>
        <source>Preparing your local TallowMark backup…</source>
        <translation>Lokale TallowMark-Sicherung wird vorbereitet…</translation>
    </message>
    <message>
        <source>Copying media and thumbnails…</source>
        <translation>Medien und Vorschaubilder werden kopiert…</translation>
    </message>
    <message>
        <source>Writing backup bundle…</source>
        <translation>Sicherungspaket wird geschrieben…</translation>
    </message>
    <message>
        <source>Exporting Markdown</source>
        <translation>Markdown wird exportiert</translation>
    </message>
    <message>
        <source>Building grouped markdown files…</source>
        <translation>Gruppierte Markdown-Dateien werden erstellt…</translation>
    </message>
    <message>
        <source>Writing %1…</source>
        <translation>%1 wird geschrieben…</translation>
    </message>
    <message>
        <source>Import TallowMark Backup</source>
        <translation>TallowMark-Sicherung importieren</translation>
    </message>
    <message>
        <source>Importing backup</source>
        <translation>Sicherung wird importiert</translation>
    </message>
    <message>
        <source>Reading your TallowMark backup…</source>
        <translation>TallowMark-Sicherung wird gelesen…</translation>
    </message>
    <message>
        <source>Importing projects…</source>
        <translation>Projekte werden importiert…</translation>
    </message>
    <message>
        <source>Importing contexts…</source>
        <translation>Kontexte werden importiert…</translation>
    </message>
    <message>
        <source>Importing notes…</source>
        <translation>Notizen werden importiert…</translation>
    </message>
    <message>
        <source>Importing media…</source>
        <translation>Medien werden importiert…</translation>
    </message>
    <message>
        <source>Linking projects…</source>
        <translation>Projekte werden verknüpft…</translation>
    </message>
    <message>
        <source>Saving the imported memories…</source>
        <translation>Importierte Einträge werden gespeichert…</translation>
    </message>
    <message>
        <source>That backup could not be opened. Choose a valid TallowMark backup bundle.</source>
        <translation>Diese Sicherung konnte nicht geöffnet werden. Wählen Sie ein gültiges TallowMark-Sicherungspaket.</translation>
    </message>
    <message>
        <source>TallowMark could not read the backup data.</source>
        <translation>TallowMark konnte die Sicherungsdaten nicht lesen.</translation>
    </message>
    <message>
        <source>There is not enough free disk space to import this backup.</source>
        <translation>Für den Import dieser Sicherung ist nicht genug Speicherplatz frei.</translation>
    </message>
    <message>
        <source>A file of the backup changed while it was being imported, so nothing was imported. Try again once nothing else is writing to the backup.</source>
        <translation>Eine Datei der Sicherung hat sich während des Imports geändert, daher wurde nichts importiert. Versuchen Sie es erneut, sobald nichts anderes mehr in die Sicherung schreibt.</translation>
    </message>
    <message>
        <source>TallowMark could not import this backup.</source>
        <translation>TallowMark konnte diese Sicherung nicht importieren.</translation>
    </message>
    <message>
        <source>TallowMark&apos;s data folder is read-only, so nothing was imported.</source>
        <translation>Der Datenordner von TallowMark ist schreibgeschützt, daher wurde nichts importiert.</translation>
    </message>
    <message>
        <source>context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>item</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>project link</source>
        <translation>Projektverknüpfung</translation>
    </message>
    <message>
        <source> Its images need %1, and %2 must stay free for everything else; %3 is free.</source>
        <translation> Ihre Bilder brauchen %1, und %2 müssen für alles andere frei bleiben; frei sind %3.</translation>
    </message>
    <message>
        <source> Its images need %1; %2 is free.</source>
        <translation> Ihre Bilder brauchen %1; frei sind %2.</translation>
    </message>
    <message>
        <source>refers to a record that is neither in the backup nor stored here</source>
        <translation>verweist auf einen Datensatz, der weder in der Sicherung noch hier gespeichert ist</translation>
    </message>
    <message>
        <source>has a type this version of TallowMark does not know</source>
        <translation>hat einen Typ, den diese Version von TallowMark nicht kennt</translation>
    </message>
    <message>
        <source>clashes with a record already stored</source>
        <translation>kollidiert mit einem bereits gespeicherten Datensatz</translation>
    </message>
    <message>
        <source>lacks a value it needs</source>
        <translation>lässt einen nötigen Wert leer</translation>
    </message>
    <message>
        <source>could not be stored</source>
        <translation>konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source> Its %1 “%2” %3. Nothing was imported.</source>
        <translation> %1 „%2“ darin %3. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>%1 number %2</source>
        <translation>%1 Nr. %2</translation>
    </message>
    <message>
        <source>%1 “%2”</source>
        <translation>%1 „%2“</translation>
    </message>
    <message>
        <source>its “%1” is %2</source>
        <translation>Feld „%1“: %2</translation>
    </message>
    <message>
        <source> Its %1 cannot be read: %2. Nothing was imported.</source>
        <translation> %1 darin ist nicht lesbar: %2. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>TallowMark Backup</source>
        <translation>TallowMark-Sicherung</translation>
    </message>
    <message>
        <source>TallowMark Backup - %1</source>
        <translation>TallowMark-Sicherung - %1</translation>
    </message>
    <message>
        <source>TallowMark Markdown Export - %1</source>
        <translation>TallowMark-Markdown-Export - %1</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>About TallowMark</source>
        <translation>Über TallowMark</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit TallowMark</source>
        <translation>TallowMark beenden</translation>
    </message>
    <message>
        <source>Show TallowMark</source>
        <translation>TallowMark anzeigen</translation>
    </message>
    <message>
        <source>Quit TallowMark?</source>
        <translation>TallowMark beenden?</translation>
    </message>
    <message>
        <source>A note you typed could not be saved, and there is nowhere to keep it until it can be. If TallowMark quits now, the note is lost.</source>
        <translation>Eine eingegebene Notiz konnte nicht gespeichert werden, und es gibt keinen Ort, um sie bis dahin aufzubewahren. Wenn TallowMark jetzt beendet wird, geht die Notiz verloren.</translation>
    </message>
    <message>
        <source>Keep Open</source>
        <translation>Geöffnet lassen</translation>
    </message>
    <message>
        <source>Quit Anyway</source>
        <translation>Trotzdem beenden</translation>
    </message>
    <message>
        <source>Show Dashboard</source>
        <translation>Dashboard anzeigen</translation>
    </message>
</context>
<context>
    <name>Words</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Archive this note?</source>
        <translation>Diese Notiz archivieren?</translation>
    </message>
    <message>
        <source>Archive this task?</source>
        <translation>Diese Aufgabe archivieren?</translation>
    </message>
    <message>
        <source>Archive this link?</source>
        <translation>Diesen Link archivieren?</translation>
    </message>
    <message>
        <source>Archive this media?</source>
        <translation>Dieses Medium archivieren?</translation>
    </message>
    <message>
        <source>Delete this note?</source>
        <translation>Diese Notiz löschen?</translation>
    </message>
    <message>
        <source>Delete this task?</source>
        <translation>Diese Aufgabe löschen?</translation>
    </message>
    <message>
        <source>Delete this link?</source>
        <translation>Diesen Link löschen?</translation>
    </message>
    <message>
        <source>Delete this media?</source>
        <translation>Dieses Medium löschen?</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>The app that copied is not answering.</source>
        <translation>Die App, aus der kopiert wurde, antwortet nicht.</translation>
    </message>
    <message>
        <source>Too long to paste: an item holds at most 100,000 characters.</source>
        <translation>Zu lang zum Einfügen: Ein Eintrag fasst höchstens 100.000 Zeichen.</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <source>Open Dashboard</source>
        <translation>Dashboard öffnen</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Enable Accessibility</source>
        <translation>Barrierefreiheit aktivieren</translation>
    </message>
    <message>
        <source>Enable Website Notes</source>
        <translation>Website-Notizen aktivieren</translation>
    </message>
    <message>
        <source>Disable Website Notes</source>
        <translation>Website-Notizen deaktivieren</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Not enabled</source>
        <translation>Nicht aktiviert</translation>
    </message>
    <message>
        <source>Needs setup</source>
        <translation>Einrichtung nötig</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Awaiting approval</source>
        <translation>Wartet auf Zustimmung</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message>
        <source>Shortened</source>
        <translation>Gekürzt</translation>
    </message>
    <message>
        <source>No image</source>
        <translation>Kein Bild</translation>
    </message>
</context>
</TS>
