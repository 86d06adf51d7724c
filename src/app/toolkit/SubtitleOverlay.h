#pragma once

#include "SubtitleParser.h"

#include <QWidget>
#include <optional>

namespace corvane {

// Shows the subtitle cue at the playing position: centred white text on a
// dark translucent box, anchored at the bottom centre of the widget. Mouse
// input passes through to what lies beneath.
class SubtitleOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit SubtitleOverlay(QWidget *parent = nullptr);

    // No cues switches the overlay off.
    void setCues(std::optional<QList<SubtitleParser::Cue>> cues);
    const std::optional<QList<SubtitleParser::Cue>> &cues() const { return m_cues; }
    // Milliseconds.
    void setPosition(qint64 position);

    // What is shown now; empty when no cue covers the position.
    QString currentText() const;

    // The last cue with start <= position <= end, or none.
    static const SubtitleParser::Cue *cueAt(const QList<SubtitleParser::Cue> &cues, qint64 position);
    // Markup tags ("<...>") and style codes ("{\...}") removed, ends trimmed.
    static QString displayText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QList<SubtitleParser::Cue>> m_cues;
    qint64 m_position = 0;
    QString m_shown;
};

} // namespace corvane
