#include "settings/SettingsPageBinding.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace tallowmark {

SettingsPageBinding::SettingsPageBinding(QObject *view, std::initializer_list<QObject *> sources,
                                         std::function<void()> refresh)
    : QObject(view)
    , m_refresh(std::move(refresh))
{
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("refresh()"));
    for (QObject *source : sources) {
        const QMetaObject *type = source->metaObject();
        for (int i = type->propertyOffset(); i < type->propertyCount(); ++i) {
            const QMetaProperty property = type->property(i);
            if (property.hasNotifySignal())
                connect(source, property.notifySignal(), this, slot, Qt::UniqueConnection);
        }
    }
}

void SettingsPageBinding::refresh()
{
    if (m_refresh)
        m_refresh();
}

} // namespace tallowmark

#include "moc_SettingsPageBinding.cpp"
