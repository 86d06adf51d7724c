/*
 * Builds a scrolling page over a picture and a dark veil, and steers it with numeric key codes.
 * The constructor lays out three list entries: the header, a slot for the films and a thin closing
 * strip. start() requests the films, and each change of the loading state empties the slot and
 * fills it again, with a placeholder while loading and a film row afterwards. The row pointer is
 * therefore null during loading, and redraw() then has nothing to update. Key presses move the
 * cursor first and then scroll the list or the film row to the new position.
 */
#include "ui/actor/ActorDetail.h"

#include "api/apiRest.h"
#include "model/RecordList.h"
#include "toolkit/FadeInImage.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/MoviesWidget.h"
#include "widget/RelatedLoadingWidget.h"
#include "widget/ScrollTable.h"
#include "widget/SummaryText.h"

#include <QDebug>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::classic {

namespace {

// The row numbers serve both as cursor rows and as the order of the entries in m_list, so the
// constructor must add the header first and the films second.
constexpr int headerRow = 0;
constexpr int filmsRowIndex = 1;
// 210 in all: 185 for the row itself, plus the top margin of 5 and the bottom margin of 20 that
// the constructor gives the slot's layout.
constexpr int filmsEntryHeight = 5 + 185 + 20;

void logPlaySound()
{
    qInfo().noquote() << QStringLiteral("play sound");
}

} // namespace

// Sibling widgets stack in the order they are created, so the backdrop must come before the veil
// and the veil before the list.
ActorDetail::ActorDetail(const Actor &actor, const QColor &accent, QWidget *parent)
    : ClassicScreen(BackKind::Close, accent, FocusCursor(filmsRowIndex, 0), parent)
    , m_actor(actor)
    , m_backdrop(new FadeInImage(this))
    , m_veil(new QWidget(this))
    , m_list(new ScrollList(Qt::Vertical, this))
    , m_header(nullptr)
    , m_filmsSlot(new QWidget)
{
    auto *blur = new QGraphicsBlurEffect(m_backdrop);
    blur->setBlurRadius(20);
    m_backdrop->setGraphicsEffect(blur);
    m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_backdrop->setUrl(QUrl(fullPicture(actor.image.value_or(QString()))));
    m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_veil->setAutoFillBackground(true);
    QPalette veil = m_veil->palette();
    // An alpha of 128 out of 255 lets about half of the backdrop through.
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 128));
    m_veil->setPalette(veil);

    m_header = buildHeader();
    m_list->addItem(m_header);
    // A layout made with a parent widget installs itself there. rebuildFilms() reaches it through
    // m_filmsSlot->layout(), so this has to happen before the call below.
    new QVBoxLayout(m_filmsSlot);
    m_filmsSlot->layout()->setContentsMargins(0, 5, 0, 20);
    // The fixed height keeps the page from jumping when the placeholder gives way to the film row.
    m_filmsSlot->setFixedHeight(filmsEntryHeight);
    m_list->addItem(m_filmsSlot);
    auto *empty = new QWidget;
    empty->setFixedHeight(1);
    m_list->addItem(empty);
    m_listController.attach(m_list);
    // m_filmsLoading starts out true, so this puts the placeholder in the slot even before start()
    // runs.
    rebuildFilms();
}

QString ActorDetail::fullPicture(const QString &address)
{
    // remove() edits the string in place, hence the copy.
    // "uploads/cache/actor_thumb/uploads/a.jpg" becomes "uploads/a.jpg"; an address without that
    // part comes back unchanged.
    QString full = address;
    return full.remove(QStringLiteral("uploads/cache/actor_thumb/"));
}

// Builds the picture and the text side by side. The picture and the biography get object names
// because resizeEvent() looks them up by these to size them; under another name they would
// silently keep their default size.
QWidget *ActorDetail::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(50, 100, 50, 20);
    row->setSpacing(20);
    auto *picture = new NetworkImageView(header);
    picture->setFit(NetworkImageView::Fit::Cover);
    picture->setClip(NetworkImageView::Clip::Rounded, 5);
    picture->setErrorView(ImageStandIn::errorIcon());
    picture->setUrl(QUrl(fullPicture(m_actor.image.value_or(QString()))));
    picture->setObjectName(QStringLiteral("actorPicture"));
    row->addWidget(picture, 1, Qt::AlignBottom);

    auto *text = new QWidget(header);
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(SummaryText::label(m_actor.name.value_or(QString()).toUpper(), 22, 900, text));
    column->addSpacing(15);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(5);
    facts->addWidget(SummaryText::label(m_actor.type.value_or(QString()), 13, 800, text));
    facts->addWidget(SummaryText::label(
        QStringLiteral(" \u2022  ") + m_actor.born.value_or(QString()) + QLatin1Char(' '), 11, 800, text));
    facts->addWidget(SummaryText::label(
        QStringLiteral(" \u2022  ") + m_actor.height.value_or(QString()) + QLatin1Char(' '), 11, 800, text));
    facts->addStretch();
    column->addLayout(facts);
    column->addSpacing(10);
    QLabel *bio = SummaryText::label(
        m_actor.bio.value_or(QString()), 11, 400, text, palette::dimText, ServerText::Lines::Many);
    // The biography has to wrap for the height that resizeEvent() measures at a given width to
    // cover all of its lines.
    bio->setWordWrap(true);
    bio->setObjectName(QStringLiteral("actorBio"));
    column->addWidget(bio);
    column->addSpacing(10);
    row->addWidget(text, 5, Qt::AlignBottom);
    return header;
}

void ActorDetail::start()
{
    loadFilms();
}

// Drops the old films and shows the placeholder until the reply arrives. A failed request, another
// status or an undecodable body leaves the list empty, but loading still ends, so the page shows
// an empty row instead of waiting forever.
void ActorDetail::loadFilms()
{
    m_films.clear();
    m_filmsLoading = true;
    rebuildFilms();
    redraw();
    apiRest::getMoviesByActor(m_actor.id.value_or(0), this, [this](apiRest::Response response) {
        if (response && response->statusCode == 200) {
            // A film that does not decode is left out; the others stay.
            if (Decoded<RecordList<Poster>> films = recordListOf<Poster>(response->body.toUtf8()))
                m_films = std::move(films.value().records);
        }
        // The flag decides what rebuildFilms() puts in the slot, so it must be cleared first.
        m_filmsLoading = false;
        rebuildFilms();
        redraw();
    });
}

void ActorDetail::rebuildFilms()
{
    QLayout *slot = m_filmsSlot->layout();
    // takeAt() returns null once the layout is empty, which ends the loop. Deleting a layout item
    // does not delete its widget, so both are deleted here.
    while (QLayoutItem *item = slot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The row was just deleted with the slot's contents; clearing the pointer before the early
    // return keeps redraw() from touching it.
    m_filmsRow = nullptr;
    if (m_filmsLoading) {
        slot->addWidget(new RelatedLoadingWidget);
        return;
    }
    // The new row receives the current cursor, so the focus survives a rebuild.
    m_filmsRow = new MoviesWidget(QStringLiteral("Filmography"), m_films, 13, posY(), posX(), filmsRowIndex,
        &m_filmsController, accentColor());
    slot->addWidget(m_filmsRow);
}

// Codes 19 and 20 move one row up and down, 21 and 22 one film left and right, and 23 opens the
// focused film. A move that is refused only writes a log line and scrolls nothing.
void ActorDetail::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    switch (code) {
    case 19:
        if (c.posY == headerRow) {
            logPlaySound();
            break;
        }
        --c.posY;
        ScrollTable::rows().scroll(m_listController, c.posY);
        break;
    case 20:
        if (c.posY == filmsRowIndex) {
            logPlaySound();
            break;
        }
        ++c.posY;
        ScrollTable::rows().scroll(m_listController, c.posY);
        break;
    case 21:
        // The second argument is the last film's index: 8 films give 7, an empty list gives -1.
        if (!c.moveColumn(-1, int(m_films.size()) - 1)) {
            logPlaySound();
            break;
        }
        ScrollTable::detailRow().scroll(m_filmsController, c.posX);
        break;
    case 22:
        if (!c.moveColumn(1, int(m_films.size()) - 1)) {
            logPlaySound();
            break;
        }
        ScrollTable::detailRow().scroll(m_filmsController, c.posX);
        break;
    case 23:
        // The range check also covers the time while films load, when the list is empty and no
        // column is valid.
        if (c.posY == filmsRowIndex && c.posX >= 0 && c.posX < m_films.size())
            ClassicRoutes::openDetail(this, accentColor(), m_films[c.posX]);
        break;
    }
    qInfo().noquote() << QStringLiteral("x : %1 y = %2").arg(c.posX).arg(c.posY);
}

void ActorDetail::redraw()
{
    if (m_filmsRow)
        m_filmsRow->setCursor(posY(), posX());
}

void ActorDetail::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    m_veil->setGeometry(rect());
    m_list->setGeometry(rect());
    // Picture and text share the row 1 : 5; the biography shows whole, so
    // the header grows with it.
    const int pictureWidth = (width() - 100 - 20) / 6;
    // The 100 is the header's two side margins and the 20 its spacing. A page 1320 wide gives a
    // picture of 200 by 290 and leaves 1000 for the text.
    const int pictureHeight = int(pictureWidth * 1.45);
    int textHeight = 0;
    if (auto *picture = m_header->findChild<NetworkImageView *>(QStringLiteral("actorPicture")))
        picture->setFixedSize(pictureWidth, pictureHeight);
    if (auto *bio = m_header->findChild<QLabel *>(QStringLiteral("actorBio"))) {
        const int textWidth = width() - 100 - 20 - pictureWidth;
        bio->setFixedWidth(textWidth);
        // 15, 10 and the last 10 repeat the spacings of buildHeader(); 30 and 20 are the room for
        // the name and the facts line. Change them together.
        textHeight = 30 + 15 + 20 + 10 + bio->heightForWidth(textWidth) + 10;
    }
    // The taller side decides, between the margins of 100 and 20. With a picture 290 high, a
    // biography of 100 makes the text 185 and the header 410; one of 300 makes them 385 and 505.
    m_header->setFixedHeight(100 + std::max(pictureHeight, textHeight) + 20);
}

} // namespace corvane::classic
