#pragma once

#include <QLineEdit>

namespace corvane::classic {

// The search page's one-line field: the hint "Search" after a search icon,
// white text, and a white border that is brighter while the field has the
// focus.
class SearchField : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchField(QWidget *parent = nullptr);

    // The border as drawn now.
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace corvane::classic
