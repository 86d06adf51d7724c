// Renders the classic set's rows, cards, panels and placeholders offscreen
// into PNGs in the folder given as the first argument, with made-up records
// and drawn pictures, so each piece can be looked at before the screens that
// hold it exist.
#include "BenchPictures.h"
#include "model/Actor.h"
#include "model/Category.h"
#include "model/Channel.h"
#include "model/Country.h"
#include "model/Genre.h"
#include "model/Poster.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollListController.h"
#include "widget/CastLoadingWidget.h"
#include "widget/CastWidget.h"
#include "widget/CategoriesDialog.h"
#include "widget/ChannelWidget.h"
#include "widget/ChannelsWidget.h"
#include "widget/CountriesDialog.h"
#include "widget/GenresDialog.h"
#include "widget/MovieShortDetailMiniWidget.h"
#include "widget/MovieShortDetailWidget.h"
#include "widget/MovieWidget.h"
#include "widget/MoviesWidget.h"
#include "widget/RelatedChannelLoadingWidget.h"
#include "widget/RelatedLoadingWidget.h"
#include "widget/SeasonLoadingWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <cstdio>

using namespace corvane;
using namespace corvane::classic;

namespace {

// Set once at the start of main and read by save(), so it has to be filled before the first
// picture is taken.
QString outDir;

// Keeps delivering events until the time is up, so timers and repaints go on; a plain sleep would
// freeze them and the grab would show the state before it.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Expects a widget that is already shown and laid out. The grab includes child widgets, and a
// second call with the same name overwrites the first file.
void save(QWidget &widget, const QString &name)
{
    spin(400); // let highlights and fades settle
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// The caller owns the panel, and whatever is parented to it goes with it at the end of the
// caller's block. It comes back hidden, so contents can be added before show().
std::unique_ptr<QWidget> page(int width, int height, const QColor &color = QColor(0x10, 0x10, 0x10))
{
    auto panel = std::make_unique<QWidget>();
    // Without this flag a widget does not fill itself with its palette's Window colour.
    panel->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    panel->resize(width, height);
    return panel;
}

Genre genre(int id, const QString &title)
{
    Genre g;
    g.id = id;
    g.title = title;
    return g;
}

// Fields cycle at different lengths so that a row shows several combinations. Poster 5, for
// example, is "Paper Kings", a serie from 2017 with rating 4.5, imdb 7.4 and the labels "New" and
// "4K".
Poster poster(int i)
{
    static const char *titles[] = { "The Salt Road", "Northern Lights", "Glass Harbour", "Quiet Engines",
        "The Long Orchard", "Paper Kings", "Low Tide", "Ember Street" };
    Poster p;
    p.id = i + 1;
    p.title = QString::fromUtf8(titles[i % 8]);
    p.type = i % 3 == 2 ? QStringLiteral("serie") : QStringLiteral("movie");
    p.year = 2012 + i;
    p.classification = QStringLiteral("PG-13");
    p.duration = QStringLiteral("1h 52m");
    p.rating = 3.5 + (i % 3) * 0.5;
    p.imdb = 7.0 + (i % 4) * 0.4;
    // The text is doubled, which gives the summary panels a long paragraph to fit into their
    // height.
    p.description
        = QStringLiteral("A ferry captain and her estranged brother follow an old salt route north "
                         "to settle a debt their father left behind, through storms, border towns and "
                         "a winter that will not end. Along the way they meet smugglers, a travelling "
                         "choir and a lighthouse keeper who knows more than she says. ")
              .repeated(2);
    // Just a name, not an address; paintCards() sets the pictures seen in the rows.
    p.image = QStringLiteral("gallery:poster");
    // Holds for 1, 5 and 9 among the twelve posters, so labelled and plain cards stand side by
    // side.
    if (i % 4 == 1) {
        p.label = QStringLiteral("New");
        p.sublabel = QStringLiteral("4K");
    }
    p.genres = { genre(3, QStringLiteral("Action")), genre(7, QStringLiteral("Drama")) };
    return p;
}

// Channels differ only in id and title; the one category and the one country are filled in so that
// text drawn from them is not blank.
Channel channel(int i)
{
    Channel c;
    c.id = i + 1;
    c.title = QStringLiteral("Channel %1").arg(i + 1);
    c.rating = 4.0;
    c.classification = QStringLiteral("News");
    c.description = QStringLiteral("News around the clock from our own studios.");
    c.image = QStringLiteral("gallery:channel");
    Category category;
    category.title = QStringLiteral("News");
    c.categories = { category };
    Country country;
    country.title = QStringLiteral("France");
    c.countries = { country };
    return c;
}

// Cards in the gallery show drawn pictures rather than fetched ones.
void paintCards(CardRow *row, int seed)
{
    // Seeds run on from `seed`, so rows started at 0 and 5 show partly the same drawings, shifted
    // by five places.
    for (int i = 0; i < row->count(); ++i)
        row->card(i)->picture()->setImage(bench::posterPicture(seed + i, QSize(300, 450)));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. A value already in the environment wins, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("classic-gallery");
    // Creates missing parent folders too and accepts a folder that already exists; saving an image
    // would not create it.
    QDir().mkpath(outDir);
    const QColor accent(0x1b, 0x3a, 0x6b);

    // Twelve posters over eight titles: posters 8 to 11 repeat the first four titles with other
    // ids and years.
    QList<Poster> posters;
    for (int i = 0; i < 12; ++i)
        posters << poster(i);
    QList<Channel> channels;
    for (int i = 0; i < 8; ++i)
        channels << channel(i);

    {
        // Each block builds its own panel and drops it at the end, so no widget or focus state
        // carries over from one picture to the next.
        auto panel = page(1024, 520);
        auto *layout = new QVBoxLayout(panel.get());
        layout->setContentsMargins(0, 10, 0, 0);
        // One controller per row, so that the rows do not share a scroll position. They are passed
        // by address and live until the block ends.
        ScrollListController first, second, third;
        auto *focused
            = new MoviesWidget(QStringLiteral("Action"), posters, std::nullopt, 1, 2, 1, &first, accent);
        auto *other
            = new MoviesWidget(QStringLiteral("Related films"), posters, 13, 1, 2, 2, &second, accent);
        auto *channelRow = new ChannelsWidget(channels, QStringLiteral("TV channels"), 15, 0, 1, 0, &third);
        // Pictures are set before the panel is first shown, so the first grab already has them.
        paintCards(focused, 0);
        paintCards(other, 5);
        paintCards(channelRow, 20);
        layout->addWidget(channelRow);
        layout->addWidget(focused);
        layout->addWidget(other);
        // The stretch takes the spare height, otherwise the layout could spread it among the rows.
        layout->addStretch();
        panel->show();
        save(*panel, QStringLiteral("rows"));
        // A card without a picture, and one whose picture fails: the error view.
        focused->card(0)->picture()->setUrl(QUrl());
        // The same panel is grabbed again, so the two files can be compared: what changed is the
        // first card of the middle row.
        save(*panel, QStringLiteral("rows_error_view"));
    }
    {
        auto panel = page(1024, 640);
        auto *layout = new QVBoxLayout(panel.get());
        // Adding a widget to the layout makes the panel its parent, so these need no pointer kept
        // and no delete.
        layout->addWidget(new RelatedLoadingWidget);
        layout->addWidget(new RelatedChannelLoadingWidget);
        layout->addWidget(new CastLoadingWidget);
        layout->addWidget(new SeasonLoadingWidget);
        panel->show();
        save(*panel, QStringLiteral("loading_placeholders"));
    }
    {
        auto panel = page(1024, 100);
        auto *layout = new QHBoxLayout(panel.get());
        // Without spacing the members stand edge to edge, and any gap in the picture comes from
        // CastWidget itself.
        layout->setSpacing(0);
        const char *names[] = { "Mara Quint", "Tobias Renn", "Ilse Varga", "Owen Mabry", "Sol Achterberg" };
        for (int i = 0; i < 5; ++i) {
            Actor actor;
            actor.name = QString::fromUtf8(names[i]);
            actor.role = i == 0 ? QStringLiteral("Director") : QStringLiteral("Lead");
            auto *member = new CastWidget(i, 2, 1, 1, actor);
            // Seeds 40 to 44 lie clear of those used for the rows, so the numbers on these
            // pictures differ from the posters'.
            member->picture()->setImage(bench::posterPicture(i + 40, QSize(80, 80)));
            // Pinned to its own size hint, so the layout can neither stretch nor squeeze a member
            // and the picture shows its natural size.
            member->setFixedSize(member->sizeHint());
            layout->addWidget(member);
        }
        layout->addStretch();
        panel->show();
        save(*panel, QStringLiteral("cast_row"));
    }
    {
        auto panel = page(1024, 380, accent);
        // The panel has no layout, so the summary is placed by hand. It is parented to the panel
        // and is the only one of its type there, which is why findChild on the next line reaches
        // it.
        new MovieShortDetailWidget(posters[1], std::nullopt, accent, panel.get());
        panel->findChild<MovieShortDetailWidget *>()->setGeometry(0, 40, 1024, 320);
        panel->show();
        save(*panel, QStringLiteral("summary_poster"));
    }
    {
        auto panel = page(1024, 380, accent);
        // The same widget with the poster left empty and a channel given, to show its other form.
        auto *summary = new MovieShortDetailWidget(std::nullopt, channels[0], accent, panel.get());
        summary->setGeometry(0, 40, 1024, 320);
        panel->show();
        save(*panel, QStringLiteral("summary_channel"));
    }
    {
        auto panel = page(1024, 220, accent);
        // The compact form takes its poster directly and not as an optional, and the accent comes
        // first.
        auto *mini = new MovieShortDetailMiniWidget(accent, posters[0], panel.get());
        mini->setGeometry(0, 20, 1024, 180);
        panel->show();
        save(*panel, QStringLiteral("summary_compact"));
    }
    {
        QList<Genre> genres { genre(0, QStringLiteral("All genres")) };
        for (const char *g : { "Action", "Adventure", "Animation", "Comedy", "Crime", "Drama", "Family",
                 "Fantasy", "History", "Horror" })
            genres << genre(int(genres.size()), QString::fromUtf8(g));
        // The list now has eleven entries: "All genres" with id 0, then ids 1 to 10, because each
        // id is the list's size just before the genre is appended.
        auto panel = page(1024, 640);
        ScrollListController controller;
        // Parented to the panel, which deletes it. The callbacks do nothing because no key or
        // click is sent here.
        new GenresDialog(
            genres, true, 3, 0, &controller, [] {}, [](int) {}, panel.get());
        panel->show();
        save(*panel, QStringLiteral("genres_panel"));
    }
    {
        QList<Country> countries;
        for (const char *c : { "All countries", "France", "Morocco", "Spain" }) {
            Country country;
            // Only the title is set; the ids keep their defaults, as no selection is made.
            country.title = QString::fromUtf8(c);
            countries << country;
        }
        QList<Category> categories;
        for (const char *c : { "All categories", "News", "Sport", "Kids" }) {
            Category category;
            category.title = QString::fromUtf8(c);
            categories << category;
        }
        auto panel = page(1024, 640);
        ScrollListController controller;
        new CountriesDialog(
            countries, true, 1, 2, &controller, [] {}, [](int) {}, panel.get());
        panel->show();
        save(*panel, QStringLiteral("countries_panel"));
        // The second dialog gets a panel and a controller of its own, so it does not lie over the
        // countries in the picture.
        auto second = page(1024, 640);
        ScrollListController other;
        new CategoriesDialog(
            categories, true, 0, 0, &other, [] {}, [](int) {}, second.get());
        second->show();
        save(*second, QStringLiteral("categories_panel"));
    }
    return 0;
}
