#pragma once

#include "skins/varnel/Home.h"

namespace corvane::olvani {

// The Olvani home: the Varnel home with Olvani's values.
class Home : public varnel::Home
{
    Q_OBJECT
public:
    explicit Home(const QColor &color, QWidget *parent = nullptr);
};

} // namespace corvane::olvani
