#pragma once

#include <QString>

namespace tallowmark {

// The two kinds of backup package the choosers offer: ours, and the former product's, which is
// read by the same rules.
struct BackupPackageType {
    QString identifier;
    // Name extension without dot; empty when the type has none we know.
    QString extension;
    QString description; // in English; said in the user's language ("Transfer") where shown

    // Reverse-DNS prefix of the bundle identifier plus "backup"; extension "tallowmarkbackup".
    static const BackupPackageType &tallowmarkBackupPackage();
    static const BackupPackageType &preRenameBackupPackage();
};

} // namespace tallowmark
