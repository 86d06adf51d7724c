#pragma once

#include "toolkit/ScreenStyle.h"

#include <QWidget>

class QLabel;

namespace corvane {

// The head of a side panel: an icon and a title side by side, centred, in
// the style's header colour.
class PanelHeader : public QWidget
{

public:
    PanelHeader(const QString &iconName, const QString &title, const ScreenStyle::SidePanel &style,
        QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }

private:
    QLabel *m_title;
};

} // namespace corvane
