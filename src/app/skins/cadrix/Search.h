#pragma once

#include "model/Genre.h"
#include "model/Poster.h"
#include "skins/cadrix/CadrixValues.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QLineEdit;

namespace corvane {
class ScrollList;
class TryAgainPanel;
} // namespace corvane

namespace corvane::skins {
class PosterRow;
class UpHint;
} // namespace corvane::skins

namespace corvane::cadrix {

using skins::UpHint;

// The family's search page: one field, and from the third character on the
// answer's posters in one row, "Films and TV series". The cursor: -2 the
// field, -1 the neutral place above the results, 0 and up the result rows.
class Search : public QWidget
{
    Q_OBJECT

public:
    explicit Search(const QColor &color, const CadrixValues &values = cadrix(), QWidget *parent = nullptr);

    int posY() const { return m_posY; }
    int posX() const { return m_posX; }
    const QList<Poster> &posters() const { return m_posters; }
    const QList<Genre> &rows() const { return m_rows; }
    bool isDataVisible() const { return m_dataVisible; }
    bool isTryAgainVisible() const { return m_tryAgainVisible; }
    bool isEmptyPanelVisible() const;
    bool isLoading() const { return m_loading; }
    QLineEdit *field() const { return m_field; }
    skins::PosterRow *row(int index) const;
    TryAgainPanel *tryAgainPanel() const { return m_tryAgain; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void textChanged(const QString &text);
    void getList();
    void showData();
    void showTryAgain();
    void redraw();
    void rebuildRows();
    void goToMovieDetail();
    void scrollTo(int column, int row);
    void edge();
    void showKeyboardWithRetry();
    void requestKeyboard();
    void tapTryAgain();

    const CadrixValues &m_values;
    QColor m_color;
    int m_posY = -2;
    int m_posX = 0;
    QList<Genre> m_rows;
    QList<Poster> m_posters;
    QList<int> m_rowColumns;
    QList<int> m_rowCounts;
    bool m_tryAgainVisible = false;
    bool m_dataVisible = false;
    bool m_keyboardRequested = false;
    bool m_loading = false;
    quint64 m_generation = 0;

    QWidget *m_topBar;
    UpHint *m_hint;
    QLineEdit *m_field;
    ScrollList *m_results;
    QList<skins::PosterRow *> m_rowWidgets;
    QWidget *m_empty;
    TryAgainPanel *m_tryAgain;
};

} // namespace corvane::cadrix
