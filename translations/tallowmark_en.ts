<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
</context>
</TS>
