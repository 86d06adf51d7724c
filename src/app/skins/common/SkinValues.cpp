/*
 * Supplies the default clock, backed by DelayedAction, and looks up bar items by column.
 */
#include "skins/common/SkinValues.h"

#include "toolkit/DelayedAction.h"

namespace corvane::skins {

Delay realTimeDelay()
{
    return [](QObject *context, int ms, std::function<void()> action) {
        DelayedAction::run(context, ms, std::move(action));
    };
}

const NavItem *SkinValues::navItemAt(int column) const
{
    // The first match wins; the pointer is good only while `navigation` stays unchanged.
    for (const NavItem &item : navigation) {
        if (item.column == column)
            return &item;
    }
    return nullptr;
}

} // namespace corvane::skins
