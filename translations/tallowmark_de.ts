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
        <source>Local storage unavailable.</source>
        <translation>Lokaler Speicher nicht verfügbar.</translation>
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
</context>
<context>
    <name>tallowmark::OnboardingQuickCardMock</name>
    <message>
        <source>Saved 2 hours ago</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
