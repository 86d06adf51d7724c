#include "Serie.h"

#include "api/apiRest.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "model/JsonReader.h"
#include "platform/UrlOpener.h"
#include "skins/common/DetailOpener.h"
#include "skins/common/PlayRule.h"
#include "toolkit/Clock.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ScrollList.h"
#include "toolkit/StarRatingBar.h"
#include "ui/auth/Login.h"
#include "widget/CastLoadingWidget.h"
#include "widget/CastWidget.h"
#include "widget/ClassicRoutes.h"
#include "widget/MoviesWidget.h"
#include "widget/RelatedLoadingWidget.h"
#include "widget/SeasonLoadingWidget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::cadrix {

namespace {

constexpr int rowCount = 5;
constexpr int topBarHeight = 56;
const QColor purple(0xFF9C27B0);
const QColor white30(255, 255, 255, 77);
const QColor white60(255, 255, 255, 153);
const QColor white70(255, 255, 255, 179);
const QColor blueGrey(0xFF607D8B);

QLabel *text(const QString &value, int size, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void setColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A tappable painted box: a season chip, an episode card or a header button.
class Tile : public QPushButton
{
public:
    enum class Kind { Button, Season, Episode };

    Tile(Kind kind, const QString &label, const QString &icon, QWidget *parent = nullptr)
        : QPushButton(label, parent)
        , m_kind(kind)
        , m_icon(icon)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        QFont font = this->font();
        font.setPixelSize(kind == Kind::Button ? 11 : 13);
        font.setWeight(kind == Kind::Button ? QFont::Medium : QFont::Black);
        setFont(font);
    }
    bool focused = false;
    bool selected = false;

    QSize sizeHint() const override
    {
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        if (m_kind == Kind::Season)
            return QSize(textWidth + 40 + 10, 35);
        return QSize(textWidth + (m_icon.isEmpty() ? 0 : 35) + 10, 35);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool lit = focused || selected;
        QRectF box
            = QRectF(rect()).adjusted(m_kind == Kind::Season ? 5 : 0, 0, m_kind == Kind::Season ? -5 : 0, 0);
        if (m_kind == Kind::Season && focused) {
            for (int i = 4; i >= 1; --i) {
                QColor glow = purple;
                glow.setAlpha(60 / i);
                painter.setPen(Qt::NoPen);
                painter.setBrush(glow);
                painter.drawRoundedRect(box.adjusted(-i, -i, i, i), 5 + i, 5 + i);
            }
        }
        painter.setBrush(lit ? QColor(Qt::white) : white30);
        if (m_kind == Kind::Season)
            painter.setPen(QPen(focused ? purple : white30, 2));
        else
            painter.setPen(QPen(Qt::white, 0.3));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
        const QColor foreground = lit ? QColor(Qt::black) : QColor(Qt::white);
        painter.setPen(foreground);
        painter.setFont(font());
        QRectF textBox = box.adjusted(5, 0, -5, 0);
        if (!m_icon.isEmpty()) {
            const qreal size = m_icon == QLatin1String("fa:bullhorn") ? 11 : 18;
            IconFont::paint(painter, QRectF(textBox.left(), 0, 35, height()), m_icon, foreground, size);
            textBox.setLeft(textBox.left() + 35);
        }
        painter.drawText(
            textBox, Qt::AlignVCenter | (m_kind == Kind::Season ? Qt::AlignHCenter : Qt::AlignLeft), text());
    }

private:
    Kind m_kind;
    QString m_icon;
};

class EpisodeCard : public QPushButton
{
public:
    EpisodeCard(const Episode &episode, const QString &placeholder)
        : m_image(new NetworkImageView(this))
    {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(260, 150);
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image->setFit(NetworkImageView::Fit::Cover);
        m_image->setClip(NetworkImageView::Clip::Rounded, 5);
        m_image->setErrorView(ImageStandIn::color(blueGrey));
        m_image->setUrl(QUrl(episode.image.value_or(placeholder)));
        m_image->setGeometry(5, 5, 250, 140);
        m_title = episode.title.value_or(QString());
        m_description = episode.description;
        m_overlay = new Overlay(this);
        m_overlay->setGeometry(rect());
    }
    bool focused = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(5, 5, 250, 140);
        if (focused) {
            for (int i = 4; i >= 1; --i) {
                QColor glow = purple;
                glow.setAlpha(60 / i);
                painter.setPen(Qt::NoPen);
                painter.setBrush(glow);
                painter.drawRoundedRect(box.adjusted(-i, -i, i, i), 7 + i, 7 + i);
            }
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(blueGrey);
        painter.drawRoundedRect(box, 7, 7);
    }
    void resizeEvent(QResizeEvent *) override
    {
        if (m_overlay)
            m_overlay->setGeometry(rect());
    }

private:
    class Overlay : public QWidget
    {
    public:
        explicit Overlay(EpisodeCard *card)
            : QWidget(card)
            , m_card(card)
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF box(5, 5, 250, 140);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 138));
            painter.drawRoundedRect(box, 5, 5);
            if (m_card->focused) {
                painter.setPen(QPen(purple, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
            }
            QFont font = painter.font();
            font.setPixelSize(7);
            const QRectF inner = box.adjusted(7, 0, -7, -7);
            const QFontMetricsF small(font);
            const QString description
                = small.elidedText(m_card->m_description, Qt::ElideRight, inner.width() * 5 - 10);
            QRectF descriptionBox = small.boundingRect(
                QRectF(inner.left(), 0, inner.width(), 1000), Qt::TextWordWrap, description);
            descriptionBox.moveBottom(inner.bottom());
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(descriptionBox, Qt::TextWordWrap, description);
            font.setPixelSize(11);
            font.setWeight(QFont::Black);
            painter.setFont(font);
            painter.drawText(QRectF(inner.left(), descriptionBox.top() - 5 - 14, inner.width(), 14),
                Qt::AlignLeft | Qt::AlignBottom, m_card->m_title);
        }

    private:
        EpisodeCard *m_card;
    };

    NetworkImageView *m_image;
    Overlay *m_overlay = nullptr;
    QString m_title;
    QString m_description;
};

QString decimal(double value)
{
    return NumberFormat::rating(value);
}

} // namespace

Serie::Serie(const QColor &color, const Poster &poster, const CadrixValues &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_color(color)
    , m_poster(poster)
    , m_page(new ScrollList(Qt::Vertical, this))
    , m_header(new QWidget)
    , m_play(new Tile(Tile::Kind::Button, QString(), QStringLiteral("play_arrow"), m_header))
    , m_trailer(new Tile(
          Tile::Kind::Button, QStringLiteral("Watch Trailer"), QStringLiteral("fa:bullhorn"), m_header))
    , m_stars(new StarRatingBar(m_header))
    , m_seasonsItem(new QWidget)
    , m_seasonsText(text(QStringLiteral("No Seasons Available"), 13, QFont::Black, white70, m_seasonsItem))
    , m_seasonsList(new ScrollList(Qt::Horizontal, m_seasonsItem))
    , m_seasonsLoadingWidget(new classic::SeasonLoadingWidget(m_seasonsItem))
    , m_episodesItem(new QWidget)
    , m_episodesText(text(QStringLiteral("No Episodes Available"), 13, QFont::Black, white70, m_episodesItem))
    , m_episodesList(new ScrollList(Qt::Horizontal, m_episodesItem))
    , m_castItem(new QWidget)
    , m_castTitle(text(QStringLiteral("Full Cast & Crew"), 13, QFont::Black, white70, m_castItem))
    , m_castLoadingWidget(new classic::CastLoadingWidget(m_castItem))
    , m_castList(new ScrollList(Qt::Horizontal, m_castItem))
    , m_relatedItem(new QWidget)
    , m_topBar(new QWidget(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);

    QStringList ids;
    for (const Genre &genre : poster.genres) {
        if (genre.id)
            ids << QString::number(*genre.id);
    }
    m_genreIds = ids.join(QLatin1Char(','));
    m_genreLine = poster.getGenresList();

    auto *back = new QPushButton(m_topBar);
    back->setFlat(true);
    back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), Qt::white, 24));
    back->setIconSize(QSize(24, 24));
    back->setFixedSize(48, 48);
    back->setFocusPolicy(Qt::NoFocus);
    back->move(4, 4);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this)) {
            if (Route *route = navigator->routeOf(this))
                navigator->removeRoute(route);
        }
    });

    // Header: the picture and, beside it, the texts and the two buttons.
    auto *picture = new NetworkImageView(m_header);
    picture->setFit(NetworkImageView::Fit::Cover);
    picture->setClip(NetworkImageView::Clip::Rounded, 5);
    picture->setErrorView(ImageStandIn::errorIcon());
    picture->setUrl(QUrl(poster.image.value_or(QString())));
    picture->setFixedHeight(220);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(50, 10, 50, 20);
    header->setSpacing(20);
    header->addWidget(picture, 1, Qt::AlignBottom);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(text(poster.title.value_or(QString()), 22, QFont::Black, Qt::white, m_header));
    column->addSpacing(15);
    auto *ratingLine = new QHBoxLayout;
    ratingLine->setSpacing(0);
    ratingLine->addWidget(text(decimal(poster.rating.value_or(0.0)) + QStringLiteral("/5"), 13,
        QFont::ExtraBold, Qt::white, m_header));
    m_stars->setRating(poster.rating.value_or(0.0));
    ratingLine->addWidget(m_stars);
    ratingLine->addSpacing(10);
    ratingLine->addWidget(
        text(QStringLiteral(" •  ") + decimal(poster.imdb.value_or(0.0)) + QStringLiteral(" / 10 "), 11,
            QFont::ExtraBold, Qt::white, m_header));
    auto *imdb = text(QStringLiteral("IMDb"), 11, QFont::ExtraBold, Qt::white, m_header);
    imdb->setAutoFillBackground(true);
    QPalette imdbPalette = imdb->palette();
    imdbPalette.setColor(QPalette::Window, m_values.style.imdbBadge);
    imdb->setPalette(imdbPalette);
    imdb->setContentsMargins(5, 2, 5, 2);
    ratingLine->addWidget(imdb);
    ratingLine->addStretch(1);
    column->addLayout(ratingLine);
    column->addSpacing(10);
    column->addWidget(text(metaLine(), 13, QFont::Black, Qt::white, m_header));
    column->addSpacing(10);
    auto *description = text(poster.description.value_or(QString()), 11, QFont::Normal, white60, m_header);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(10);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addWidget(m_play);
    buttons->addWidget(m_trailer);
    buttons->addStretch(1);
    column->addLayout(buttons);
    header->addLayout(column, 5);
    connect(m_play, &QPushButton::clicked, this, [this] {
        m_posY = 0;
        m_posX = 0;
        redraw();
        Clock::singleShot(100, this, [this] { goToPlayer(); });
    });
    connect(m_trailer, &QPushButton::clicked, this, [this] {
        m_posY = 0;
        m_posX = 1;
        redraw();
        Clock::singleShot(100, this, [this] { goToTrailer(); });
    });

    m_seasonsList->setFixedHeight(35);
    m_episodesList->setFixedHeight(150);
    m_castList->setFixedHeight(70);
    m_castLoadingWidget->setFixedHeight(70);
    for (QWidget *item : { m_seasonsItem, m_episodesItem, m_castItem, m_relatedItem })
        new QVBoxLayout(item);
    auto *seasons = static_cast<QVBoxLayout *>(m_seasonsItem->layout());
    seasons->setContentsMargins(0, 0, 0, 20);
    m_seasonsText->setContentsMargins(50, 0, 0, 10);
    seasons->addWidget(m_seasonsLoadingWidget);
    seasons->addWidget(m_seasonsText);
    seasons->addWidget(m_seasonsList);
    auto *episodes = static_cast<QVBoxLayout *>(m_episodesItem->layout());
    episodes->setContentsMargins(0, 0, 0, 20);
    m_episodesText->setContentsMargins(50, 0, 0, 10);
    episodes->addWidget(m_episodesText);
    episodes->addWidget(m_episodesList);
    auto *cast = static_cast<QVBoxLayout *>(m_castItem->layout());
    cast->setContentsMargins(0, 0, 0, 10);
    cast->setSpacing(10);
    m_castTitle->setContentsMargins(50, 0, 0, 0);
    cast->addWidget(m_castTitle);
    cast->addWidget(m_castLoadingWidget);
    cast->addWidget(m_castList);
    auto *related = static_cast<QVBoxLayout *>(m_relatedItem->layout());
    related->setContentsMargins(0, 5, 0, 20);
    m_relatedWidget = new classic::RelatedLoadingWidget(m_relatedItem);
    related->addWidget(m_relatedWidget);

    for (QWidget *item : { m_header, m_seasonsItem, m_episodesItem, m_castItem, m_relatedItem })
        m_page->addItem(item);

    Clock::singleShot(0, this, [this] {
        setFocus();
        getRelated();
        getCast();
        getSeasons();
    });
    rebuildSeasons();
    rebuildEpisodes();
    redraw();
}

Serie::~Serie() = default;

QString Serie::metaLine() const
{
    QStringList parts;
    if (m_poster.year)
        parts << QString::number(*m_poster.year);
    if (m_poster.classification)
        parts << *m_poster.classification;
    if (m_poster.duration)
        parts << *m_poster.duration;
    return parts.join(QStringLiteral(" • ")) + QStringLiteral(" ") + m_genreLine;
}

QString Serie::playLabel() const
{
    // The label names the season that Play starts: the selected one.
    if (m_seasons.isEmpty() || m_seasons.first().episodes.isEmpty())
        return {};
    const Season &season = m_seasons.value(m_selectedSeason, m_seasons.first());
    if (season.episodes.isEmpty())
        return {};
    return season.title.value_or(QString()) + QStringLiteral(" | ")
        + season.episodes.first().title.value_or(QString());
}

void Serie::getSeasons()
{
    m_seasons.clear();
    m_seasonsLoading = true;
    redraw();
    apiRest::getSeasonsBySerie(m_poster.id.value_or(0), this, [this](apiRest::Response response) {
        if (response && response->statusCode == 200) {
            Decoded<QList<Season>> seasons = listOf<Season>(response->bytes);
            // A body that cannot be read ends the loading with no seasons.
            if (seasons)
                m_seasons = std::move(seasons).value();
            else
                qInfo().noquote() << "Seasons could not be read";
            if (!m_seasons.isEmpty()) {
                m_selectedSeason = 0;
                m_selectedEpisode = 0;
            }
        }
        m_seasonsLoading = false;
        rebuildSeasons();
        rebuildEpisodes();
        redraw();
    });
}

void Serie::getCast()
{
    m_cast.clear();
    m_castLoading = true;
    apiRest::geCastByPoster(m_poster.id.value_or(0), this, [this](apiRest::Response response) {
        if (response && response->statusCode == 200) {
            Decoded<QList<Actor>> cast = listOf<Actor>(response->bytes);
            if (cast)
                m_cast = std::move(cast).value();
        }
        m_castLoading = false;
        rebuildCast();
        redraw();
    });
}

void Serie::getRelated()
{
    m_related.clear();
    m_relatedLoading = true;
    apiRest::getMoviesByGenres(m_genreIds, this, [this](apiRest::Response response) {
        if (response && response->statusCode == 200) {
            Decoded<QList<Poster>> related = listOf<Poster>(response->bytes);
            if (related)
                m_related = std::move(related).value();
        }
        m_relatedLoading = false;
        rebuildRelated();
        redraw();
    });
}

void Serie::rebuildSeasons()
{
    m_seasonsList->clear();
    m_seasonsList->setLeadingPadding(45);
    for (int i = 0; i < m_seasons.size(); ++i) {
        auto *chip = new Tile(Tile::Kind::Season, m_seasons.at(i).title.value_or(QString()), QString());
        connect(chip, &QPushButton::clicked, this, [this, i] {
            m_posY = 1;
            m_posX = i;
            redraw();
            Clock::singleShot(200, this, [this, i] {
                m_selectedSeason = i;
                rebuildEpisodes();
                redraw();
            });
        });
        m_seasonsList->addItem(chip);
    }
}

void Serie::rebuildEpisodes()
{
    m_episodesList->clear();
    m_episodesList->setLeadingPadding(45);
    if (m_seasons.isEmpty() || m_selectedSeason >= m_seasons.size())
        return;
    const QList<Episode> &episodes = m_seasons.at(m_selectedSeason).episodes;
    for (int i = 0; i < episodes.size(); ++i) {
        auto *card = new EpisodeCard(episodes.at(i), QString());
        connect(card, &QPushButton::clicked, this, [this, i] {
            m_posY = 2;
            m_posX = i;
            redraw();
            Clock::singleShot(250, this, [this, i] {
                m_selectedEpisode = i;
                goToPlayerEpisode();
            });
        });
        m_episodesList->addItem(card);
    }
}

void Serie::rebuildCast()
{
    m_castList->clear();
    for (int i = 0; i < m_cast.size(); ++i)
        m_castList->addItem(new classic::CastWidget(i, m_posX, m_posY, 3, m_cast.at(i)));
}

void Serie::rebuildRelated()
{
    delete m_relatedWidget;
    m_relatedWidget = new classic::MoviesWidget(QStringLiteral("Related Series"), m_related, 13, m_posY,
        m_posX, 4, &m_relatedController, m_color, m_relatedItem);
    m_relatedItem->layout()->addWidget(m_relatedWidget);
}

void Serie::redraw()
{
    const QString label = playLabel();
    m_play->setVisible(!label.isEmpty());
    m_play->setText(label);
    m_play->updateGeometry();
    static_cast<Tile *>(m_play)->focused = m_posY == 0 && m_posX == 0;
    static_cast<Tile *>(m_trailer)->focused = m_posY == 0 && m_posX == 1;
    m_play->update();
    m_trailer->update();

    m_seasonsLoadingWidget->setVisible(m_seasonsLoading);
    m_seasonsText->setVisible(!m_seasonsLoading && m_seasons.isEmpty());
    setColor(m_seasonsText, m_posY == 1 ? QColor(Qt::white) : white70);
    m_seasonsList->setVisible(!m_seasonsLoading && !m_seasons.isEmpty());
    for (int i = 0; i < m_seasonsList->count(); ++i) {
        auto *chip = static_cast<Tile *>(m_seasonsList->item(i));
        chip->focused = m_posY == 1 && m_posX == i;
        chip->selected = i == m_selectedSeason;
        chip->update();
    }
    m_episodesText->setVisible(m_seasons.isEmpty());
    setColor(m_episodesText, m_posY == 2 ? QColor(Qt::white) : white70);
    m_episodesList->setVisible(!m_seasons.isEmpty());
    for (int i = 0; i < m_episodesList->count(); ++i) {
        auto *card = static_cast<EpisodeCard *>(m_episodesList->item(i));
        card->focused = m_posY == 2 && m_posX == i;
        card->update();
    }
    setColor(m_castTitle, m_posY == 3 ? QColor(Qt::white) : white70);
    m_castLoadingWidget->setVisible(m_castLoading);
    m_castList->setVisible(!m_castLoading);
    for (int i = 0; i < m_castList->count(); ++i)
        static_cast<classic::CastWidget *>(m_castList->item(i))->setCursor(m_posY, m_posX);
    if (auto *row = qobject_cast<classic::MoviesWidget *>(m_relatedWidget))
        row->setCursor(m_posY, m_posX);
}

int Serie::rowLength(int row) const
{
    switch (row) {
    case 1:
        return int(m_seasons.size());
    case 2:
        return m_seasons.isEmpty() ? 0 : int(m_seasons.value(m_selectedSeason).episodes.size());
    case 3:
        return int(m_cast.size());
    case 4:
        return int(m_related.size());
    default:
        return 6;
    }
}

void Serie::edge()
{
    qInfo().noquote() << QStringLiteral("play sound");
}

void Serie::scrollRow(int row, int index)
{
    const QEasingCurve curve = Curves::easeInOutQuart();
    switch (row) {
    case 1:
        if (!m_seasonsLoading && m_seasonsList->count() > 0)
            m_seasonsList->scrollToIndex(index, 500, curve, 0.05);
        break;
    case 2:
        if (m_episodesList->count() > 0)
            m_episodesList->scrollToIndex(index, 500, curve, 0.05);
        break;
    case 3:
        if (!m_castLoading && m_castList->count() > 0)
            m_castList->scrollToIndex(index, 500, curve, 0.05);
        break;
    case 4:
        if (auto *row = qobject_cast<classic::MoviesWidget *>(m_relatedWidget); row && row->count() > 0)
            row->list()->scrollToIndex(index, 500, curve, 0.04);
        break;
    default:
        break;
    }
}

void Serie::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    if (key == RemoteKeys::None || key == RemoteKeys::Back) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    switch (key) {
    case RemoteKeys::Enter:
    case RemoteKeys::Select:
        handleOk();
        break;
    case RemoteKeys::ArrowUp:
    case RemoteKeys::ArrowDown: {
        const bool up = key == RemoteKeys::ArrowUp;
        m_posX = 0;
        if ((up && m_posY == 0) || (!up && m_posY == rowCount - 1)) {
            edge();
        } else {
            m_posY += up ? -1 : 1;
            m_page->scrollToIndex(m_posY == 1 ? 0 : m_posY, 500, Curves::easeInOutQuart(), 0.0);
        }
        if (m_posY >= 1)
            scrollRow(m_posY, 0);
        if (m_posY == 2)
            m_selectedEpisode = 0;
        break;
    }
    case RemoteKeys::ArrowLeft:
        if (m_posY == 0 && m_seasons.isEmpty() && m_posX == 1)
            return; // Watch Trailer is the first button then: nothing, not even a redraw
        if (m_posX == 0) {
            edge();
            break;
        }
        --m_posX;
        if (m_posY == 2)
            m_selectedEpisode = m_posX;
        scrollRow(m_posY, m_posX);
        break;
    case RemoteKeys::ArrowRight:
        if (m_posY == 2 && m_seasons.isEmpty())
            break;
        if (m_posX + 1 >= rowLength(m_posY)) {
            edge();
            break;
        }
        ++m_posX;
        if (m_posY == 2)
            m_selectedEpisode = m_posX;
        scrollRow(m_posY, m_posX);
        break;
    default:
        break;
    }
    redraw();
}

void Serie::handleOk()
{
    switch (m_posY) {
    case 0:
        if (m_posX == 0)
            goToPlayer();
        else if (m_posX == 1)
            goToTrailer();
        else if (m_posX == 2) {
            if (Navigator *navigator = Navigator::of(this))
                navigator->push(new Login, Route::Transition::None);
        }
        break;
    case 1:
        selectSeason(m_posX);
        break;
    case 2:
        goToPlayerEpisode();
        break;
    case 3:
        goToActorDetail();
        break;
    case 4:
        goToSerieDetail();
        break;
    default:
        break;
    }
}

void Serie::goToPlayer()
{
    if (m_seasons.isEmpty() || m_seasons.first().episodes.isEmpty())
        return;
    const Season &season = m_seasons.value(m_selectedSeason);
    if (season.episodes.isEmpty())
        return;
    const Episode &episode = season.episodes.first();
    if (episode.sources.isEmpty()) {
        qInfo().noquote() << QStringLiteral("No sources available for this episode.");
        return;
    }
    m_selectedEpisode = 0;
    playSource(episode.sources);
}

void Serie::goToPlayerEpisode()
{
    if (!m_seasons.isEmpty() && m_selectedSeason < m_seasons.size() && m_selectedEpisode
        && *m_selectedEpisode >= 0 && *m_selectedEpisode < m_seasons.at(m_selectedSeason).episodes.size()) {
        const Episode &episode = m_seasons.at(m_selectedSeason).episodes.at(*m_selectedEpisode);
        if (episode.sources.isEmpty())
            qInfo().noquote() << QStringLiteral("No sources available");
        else
            playSource(episode.sources);
        return;
    }
    qInfo().noquote() << QStringLiteral("Invalid episode selection");
}

void Serie::playSource(const QList<Source> &sources)
{
    if (m_playBusy)
        return;
    m_playBusy = true;
    redraw();
    VideoPlayer2::Options options;
    options.poster = m_poster;
    options.episode = m_selectedEpisode;
    options.season = m_selectedSeason;
    options.seasons = m_seasons;
    skins::PlayRule::Options rule = m_values.moviePlay;
    rule.logRefusal = true;
    const skins::PlayRule::Outcome outcome = skins::PlayRule::play(
        this, sources, QString::number(m_poster.id.value_or(0)), std::move(options), rule);
    Navigator *navigator = Navigator::of(this);
    Route *player
        = navigator && outcome == skins::PlayRule::Outcome::Player ? navigator->currentRoute() : nullptr;
    if (player && player->screen() != this) {
        // Busy until the player closes.
        player->whenComplete(this, [this](const QVariant &) {
            m_playBusy = false;
            redraw();
        });
        return;
    }
    m_playBusy = false;
    redraw();
}

void Serie::goToTrailer()
{
    if (m_posY != 0 || m_posX != 1 || !m_poster.trailer || !m_poster.trailer->url)
        return;
    const QUrl url(*m_poster.trailer->url);
    if (!UrlOpener::canOpen(url) || !UrlOpener::open(url))
        qInfo().noquote() << QStringLiteral("Could not launch ") + url.toString();
}

void Serie::selectSeason(int index)
{
    if (index < 0 || index >= m_seasons.size())
        return;
    m_selectedSeason = index;
    m_selectedEpisode = 0;
    rebuildEpisodes();
    redraw();
}

void Serie::goToActorDetail()
{
    if (m_cast.isEmpty() || m_posX >= m_cast.size())
        return;
    classic::ClassicRoutes::openActor(this, m_cast.at(m_posX), m_color);
}

void Serie::goToSerieDetail()
{
    if (m_related.isEmpty() || m_posX >= m_related.size())
        return;
    skins::DetailOpener::openPoster(this, m_values, m_color, m_related.at(m_posX));
}

void Serie::resizeEvent(QResizeEvent *)
{
    m_topBar->setGeometry(0, 0, width(), topBarHeight);
    m_page->setGeometry(0, topBarHeight, width(), height() - topBarHeight);
    for (QWidget *item : { m_header, m_seasonsItem, m_episodesItem, m_castItem, m_relatedItem })
        item->adjustSize();
}

void Serie::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
}

} // namespace corvane::cadrix
