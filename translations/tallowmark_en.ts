<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
</context>
</TS>
