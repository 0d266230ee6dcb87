<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Ages</name>
    <message numerus="yes">
        <source>%n yr. ago</source>
        <translation>
            <numerusform>%n yr. ago</numerusform>
            <numerusform>%n yr. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mo. ago</source>
        <translation>
            <numerusform>%n mo. ago</numerusform>
            <numerusform>%n mo. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n wk. ago</source>
        <translation>
            <numerusform>%n wk. ago</numerusform>
            <numerusform>%n wk. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hr. ago</source>
        <translation>
            <numerusform>%n hr. ago</numerusform>
            <numerusform>%n hr. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min. ago</source>
        <translation>
            <numerusform>%n min. ago</numerusform>
            <numerusform>%n min. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sec. ago</source>
        <translation>
            <numerusform>%n sec. ago</numerusform>
            <numerusform>%n sec. ago</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message numerus="yes">
        <source>%Ln memories</source>
        <translation>
            <numerusform>%Ln memory</numerusform>
            <numerusform>%Ln memories</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln visual memories across your contexts</source>
        <translation>
            <numerusform>%Ln visual memory across your contexts</numerusform>
            <numerusform>%Ln visual memories across your contexts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln memories across your workspace</source>
        <translation>
            <numerusform>%Ln memory across your workspace</numerusform>
            <numerusform>%Ln memories across your workspace</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln saved links from your contexts</source>
        <translation>
            <numerusform>%Ln saved link from your contexts</numerusform>
            <numerusform>%Ln saved links from your contexts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>More than %Ln matches</source>
        <translation>
            <numerusform>More than %Ln match</numerusform>
            <numerusform>More than %Ln matches</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln matches</source>
        <translation>
            <numerusform>%Ln match</numerusform>
            <numerusform>%Ln matches</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExpandedCard</name>
    <message numerus="yes">
        <source>%Ln matches</source>
        <translation>
            <numerusform>%Ln match</numerusform>
            <numerusform>%Ln matches</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message numerus="yes">
        <source> %Ln stored rows could not be read and were left out.</source>
        <translation>
            <numerusform> %Ln stored row could not be read and was left out.</numerusform>
            <numerusform> %Ln stored rows could not be read and were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> %Ln images were missing.</source>
        <translation>
            <numerusform> %Ln image was missing.</numerusform>
            <numerusform> %Ln images were missing.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> %Ln records have the id of a stored one but other content; the stored ones were kept.</source>
        <translation>
            <numerusform> %Ln record has the id of a stored one but other content; the stored one was kept.</numerusform>
            <numerusform> %Ln records have the id of a stored one but other content; the stored ones were kept.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n images no item named were moved here. They stay until you empty the folder.</source>
        <translation>
            <numerusform>%n image no item named was moved here. It stays until you empty the folder.</numerusform>
            <numerusform>%n images no item named were moved here. They stay until you empty the folder.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n images no item named were moved here, the latest on %1. They stay until you empty the folder.</source>
        <translation>
            <numerusform>%n image no item named was moved here on %1. It stays until you empty the folder.</numerusform>
            <numerusform>%n images no item named were moved here, the latest on %1. They stay until you empty the folder.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The %n images in it are deleted for good.</source>
        <translation>
            <numerusform>The %n image in it is deleted for good.</numerusform>
            <numerusform>The %n images in it are deleted for good.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Sizes</name>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message numerus="yes">
        <source>Recovered %Ln records into a new database; the damaged one is kept as %1.</source>
        <translation>
            <numerusform>Recovered %Ln record into a new database; the damaged one is kept as %1.</numerusform>
            <numerusform>Recovered %Ln records into a new database; the damaged one is kept as %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln stand-ins were made for lost items and contexts that kept records still refer to.</source>
        <translation>
            <numerusform>%Ln stand-in was made for a lost item or context that kept records still refer to.</numerusform>
            <numerusform>%Ln stand-ins were made for lost items and contexts that kept records still refer to.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n images no item named were moved to Removed Media in the data folder, not deleted. Settings, Data shows them.</source>
        <translation>
            <numerusform>%n image no item named was moved to Removed Media in the data folder, not deleted. Settings, Data shows it.</numerusform>
            <numerusform>%n images no item named were moved to Removed Media in the data folder, not deleted. Settings, Data shows them.</numerusform>
        </translation>
    </message>
</context>
</TS>
