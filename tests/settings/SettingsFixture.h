#pragma once

// A settings store over a real store and real user-defaults file in temporary folders, with the
// desktop's login item, appearance and file manager faked, and the transfers either the real
// services or a hand-driven stand-in.

#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "settings/DataTransfers.h"
#include "settings/SettingsService.h"
#include "support/FakeApplicationAppearance.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeLoginItem.h"
#include "support/FakePointerAndScreens.h"
#include "support/FakePointerMotionWatch.h"
#include "support/FakeWorkspace.h"
#include "support/ManualClock.h"
#include "support/TemporaryStore.h"
#include "transfer/ExportService.h"
#include "transfer/ImportService.h"
#include "transfer/TransferPool.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tallowmark::settingstest {

// Transfers the test runs by hand: each call is kept with its handlers, which the test then calls
// in whatever order it wants, as a worker could deliver them.
class HandDrivenTransfers final : public DataTransfers {
public:
    struct Call {
        QString operation;
        TransferProgressHandler progress;
        Completion<TallowMarkExportResult> exportCompletion;
        Completion<TallowMarkImportSummary> importCompletion;
    };

    std::vector<Call> calls;

    void exportJSONBackup(QObject *, TransferProgressHandler progress, Completion<TallowMarkExportResult> completion) override
    {
        calls.push_back({QStringLiteral("json"), std::move(progress), std::move(completion), {}});
    }
    void exportMarkdown(QObject *, TransferProgressHandler progress, Completion<TallowMarkExportResult> completion) override
    {
        calls.push_back({QStringLiteral("markdown"), std::move(progress), std::move(completion), {}});
    }
    void importBackup(QObject *, TransferProgressHandler progress, Completion<TallowMarkImportSummary> completion) override
    {
        calls.push_back({QStringLiteral("import"), std::move(progress), {}, std::move(completion)});
    }
};

inline TallowMarkDataTransferProgress step(qint64 completed, qint64 total = 4)
{
    return {TallowMarkDataTransferProgress::Kind::exportJSONBackup, QStringLiteral("Exporting JSON backup"),
            QStringLiteral("Copying media and thumbnails…"), completed, total};
}

class SettingsFixture : public testing::Test {
protected:
    SettingsFixture()
        : m_realTransfers(m_exporter, m_importer)
    {
        UserDefaults::setStandardForTesting(&defaults);
    }
    ~SettingsFixture() override
    {
        m_service.reset();
        pool.stopAndWait();
        UserDefaults::setStandardForTesting(nullptr);
    }

    // The store as start-up makes it, with the hand-driven transfers unless told otherwise.
    SettingsService &service(bool realTransfers = false)
    {
        if (!m_service) {
            m_service = std::make_unique<SettingsService>(SettingsService::Collaborators{
                database ? *database : *store.manager, hotCorner, onboarding,
                realTransfers ? static_cast<DataTransfers &>(m_realTransfers) : handDriven, defaults, files ? *files : store.fileManager,
                loginItem, appearance, store.changes, pool, workspace});
        }
        return *m_service;
    }

    void destroyService() { m_service.reset(); }

    // Waits until the measured summary is the given one.
    bool summaryBecomes(const StorageSummary &expected)
    {
        return QTest::qWaitFor([&] { return service().storageSummary() == expected; }, 10000);
    }

    QTemporaryDir configHome;
    JsonFileUserDefaults defaults{configHome.path(), QStringLiteral("com.tallowmark.app")};
    TemporaryStore store;
    ManualClock clock;
    FakePointerAndScreens pointer;
    FakePointerMotionWatch motion;
    HotCornerService hotCorner{defaults, pointer, motion, clock};
    OnboardingStateService onboarding{defaults, QStringLiteral("com.tallowmark.app"), QStringLiteral("1.0.0"),
                                      QStringLiteral("/usr/bin/tallowmark")};
    FakeLoginItem loginItem;
    FakeApplicationAppearance appearance;
    HandDrivenTransfers handDriven;
    FakeFileDialogs dialogs;
    FakeWorkspace workspace;
    // Set before the store is made to give it another file manager over the same folders.
    FileManager *files = nullptr;
    DatabaseManager *database = nullptr;
    TransferPool pool;

private:
    ExportService m_exporter{*store.manager, store.fileManager, dialogs, pool, clock};
    ImportService m_importer{*store.manager, store.fileManager, dialogs, pool};
    ServiceDataTransfers m_realTransfers;
    std::unique_ptr<SettingsService> m_service;
};

} // namespace tallowmark::settingstest
