#pragma once

#include "model/Actor.h"
#include "toolkit/ScrollListController.h"

#include <QWidget>

namespace corvane {
class ScrollList;
}

namespace corvane::classic {

class CastWidget;

// The cast row of the detail screens: its label and a 70-high strip holding
// the loading stand-in while the cast loads, then one member per actor. A
// tap on a member emits memberTapped(); the screen runs it.
class CastStrip : public QWidget
{
    Q_OBJECT

public:
    CastStrip(const QString &label, int rowIndex, ScrollListController *controller, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    void setCast(const QList<Actor> &cast, int posY, int posX);
    void setCursor(int posY, int posX);
    // The label's colour while the cursor is on another row.
    void setDimmedLabelColor(const QColor &color);
    int count() const { return int(m_members.size()); }
    CastWidget *member(int index) const { return m_members.value(index); }

    QSize sizeHint() const override { return { 400, 30 + 10 + 70 + 10 }; }

signals:
    void memberTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_label;
    int m_rowIndex;
    int m_posY = 0;
    QColor m_dimmed;
    bool m_loading = true;
    ScrollListController *m_controller;
    QWidget *m_placeholder;
    ScrollList *m_list;
    QList<CastWidget *> m_members;
};

} // namespace corvane::classic
