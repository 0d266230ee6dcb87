#pragma once

#include <QCoreApplication>

namespace tallowmark {

// The dashboard's words, in the catalogue's "Dashboard" context: DashboardTr::tr("Archive").
class DashboardTr final {
    Q_DECLARE_TR_FUNCTIONS(Dashboard)
};

} // namespace tallowmark
