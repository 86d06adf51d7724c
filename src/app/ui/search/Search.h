#pragma once

#include "model/Poster.h"
#include "toolkit/ScrollListController.h"
#include "widget/ClassicScreen.h"

#include <optional>

class QLabel;

namespace corvane {
class ClockTransition;
class TryAgainPanel;
} // namespace corvane

namespace corvane::classic {

class Backdrop;
class GradientOverlay;
class MovieShortDetailWidget;
class MoviesWidget;
class SearchField;
class UpArrow;

// The classic search: a text field whose every change asks the service, the
// focused title's backdrop and summary, and one row of results, "Films and
// TV series". Only the answer to the latest text is shown.
class Search : public ClassicScreen
{
    Q_OBJECT

public:
    explicit Search(const QColor &accent, QWidget *parent = nullptr);

    bool isError() const { return m_error; }
    bool isResultsShown() const { return m_resultsShown; }
    const QList<Poster> &posters() const { return m_posters; }
    std::optional<Poster> focusedPoster() const;
    SearchField *field() const { return m_field; }
    MoviesWidget *resultsRow() const { return m_row; }
    bool isEmptyPanelShown() const;
    TryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    MovieShortDetailWidget *summary() const { return m_summary; }

    void redraw() override;

protected:
    void start() override;
    void handleRemoteKey(int code) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void search();
    void askForKeyboard();
    void focusField();
    void dropRow();
    void layoutParts();

    quint64 m_generation = 0;
    bool m_error = false;
    bool m_resultsShown = false;
    QList<Poster> m_posters;
    int m_focusedIndex = -1; // the focused poster's place in the answer, -1 for none
    ScrollListController m_rowController;

    Backdrop *m_backdrop;
    GradientOverlay *m_sweep;
    GradientOverlay *m_floor;
    UpArrow *m_upArrow;
    ClockTransition *m_onRow;
    QWidget *m_empty;
    MovieShortDetailWidget *m_summary = nullptr;
    // The place the summary was made for: titles may come without an id.
    std::optional<int> m_summaryFor;
    TryAgainPanel *m_tryAgain;
    MoviesWidget *m_row = nullptr;
    SearchField *m_field;
};

} // namespace corvane::classic
