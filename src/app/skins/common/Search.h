#pragma once

#include "model/Genre.h"
#include "model/Poster.h"
#include "skins/common/SkinValues.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace corvane {
class ScrollList;
}

namespace corvane::skins {

class PosterRow;
class SkinTryAgainPanel;
class UpHint;

// A skin's search page, written once and configured by the skin's values: a
// field, and from the third character on the answer's posters in one row,
// "Films and TV series", drawn with the skin's poster row. Its cursor: -2 the
// field, -1 the place between the field and the results (nothing lit), 0 and
// up the result rows; while the failed-load panel shows, row 0 is its button.
class Search : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumQueryLength = 3; // UTF-16 code units
    static constexpr int keyboardDelayMs = 500;
    static constexpr int keyboardRetryMs = 1000;

    Search(const SkinValues &values, const QColor &color, QWidget *parent = nullptr);

    int posY() const { return m_posY; }
    int posX() const { return m_posX; }
    const QList<Poster> &posters() const { return m_posters; }
    const QList<Genre> &rows() const { return m_rows; }
    bool isResultsShown() const { return m_resultsShown; }
    bool isErrorShown() const { return m_errorShown; }
    bool isEmptyPanelShown() const;
    // The newest query's answer is still out.
    bool isAwaitingAnswer() const { return m_awaiting; }
    QLineEdit *field() const { return m_field; }
    PosterRow *row(int index) const;
    SkinTryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    QWidget *emptyPanel() const { return m_empty; }
    UpHint *upHint() const { return m_hint; }
    QPushButton *backButton() const { return m_back; }

signals:
    // Each request for the on-screen keyboard, granted or not.
    void keyboardRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    bool arrowUp();
    bool arrowDown();
    bool arrowSideways(bool left);
    void textChanged(const QString &text);
    void getList();
    void showData(QList<Poster> posters);
    void showTryAgain();
    void tryAgain();
    void redraw();
    void rebuildRows();
    void goToMovieDetail();
    void scrollToIndexXY(int column, int row);
    void moveToRow(int row);
    void edge();
    void handleFocusChange();
    void showKeyboardWithRetry();
    void requestKeyboard();
    void tapTryAgain();

    const SkinValues &m_values;
    QColor m_color;
    int m_posY = -2;
    int m_posX = 0;
    QList<Poster> m_posters;
    QList<Genre> m_rows;
    QList<int> m_rowColumns;
    QList<int> m_rowCounts;
    bool m_errorShown = false;
    bool m_resultsShown = false;
    bool m_keyboardRequested = false;
    bool m_awaiting = false;
    // Every query has one; only the newest one's answer is shown.
    quint64 m_generation = 0;

    QWidget *m_appBar;
    QPushButton *m_back;
    UpHint *m_hint;
    QLineEdit *m_field;
    ScrollList *m_results;
    QList<PosterRow *> m_rowWidgets;
    QWidget *m_empty;
    SkinTryAgainPanel *m_tryAgain;
};

} // namespace corvane::skins
