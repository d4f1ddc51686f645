/*
 * Counts how often small models are built, set up, disposed and destroyed, to pin down who is
 * responsible for a model at each moment. A component creates its model through createModel, which
 * adopts one lent by a surrounding ModelScope or else builds one that the component owns.
 * FFDynamicModels does the same job for list rows by key. Redraws and the removal of vanished rows
 * are put off until the event loop runs, so the tests call processEvents to end a frame and check
 * both before and after it.
 */
#include "ff/widgets/ff_model.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLayout>
#include <gtest/gtest.h>

namespace {

// Disposal and destruction are counted apart because a model can be freed without being disposed,
// and a lent one must not be disposed by its borrower.
struct Counts {
    int built = 0;
    int initStates = 0;
    int disposals = 0;
    int destroyed = 0;
};

// One model type per tag, each counting what happens to its instances.
template <int Tag> class CountedModel final : public FFModel {
public:
    CountedModel() { ++counts.built; }
    ~CountedModel() override { ++counts.destroyed; }
    void initState(QWidget *context) override
    {
        ++counts.initStates;
        initContext = context;
    }
    void dispose() override { ++counts.disposals; }

    // Static, so the counts can still be read once the instances are gone. Each tag has its own
    // set, which keeps the model types from mixing.
    static inline Counts counts;
    // Remembers the widget passed to initState, so a test can check that it was the component
    // itself.
    QWidget *initContext = nullptr;
    QString text;
};

using PartModel = CountedModel<0>;
using OtherModel = CountedModel<1>;
using DialogModel = CountedModel<2>;
using RowModel = CountedModel<3>;

// The smallest component. The QWidget base is built with its parent before createModel runs, which
// is what lets the search for a lent model start from this widget.
template <typename Model> class Part final : public QWidget {
public:
    explicit Part(QWidget *parent = nullptr)
        : QWidget(parent)
        , model(createModel<Model>(this))
    {
    }
    ModelHandle<Model> model;
};

// Same pattern as Part, but a QDialog is a window of its own even when it has a parent, and that
// changes where the search for a lent model ends.
class Dialog final : public QDialog {
public:
    explicit Dialog(QWidget *parent)
        : QDialog(parent)
        , model(createModel<DialogModel>(this))
    {
    }
    ModelHandle<DialogModel> model;
};

class FFModelTest : public ::testing::Test {
protected:
    // The counters are shared by the whole process, so leftovers from one test would spoil the
    // next.
    void SetUp() override
    {
        PartModel::counts = {};
        OtherModel::counts = {};
        DialogModel::counts = {};
        RowModel::counts = {};
    }
};

TEST_F(FFModelTest, ComponentThatBuildsItsModelDisposesItOnce)
{
    {
        // The inner block destroys the component before the final counts are read.
        Part<PartModel> part;
        EXPECT_TRUE(part.model.owns());
        EXPECT_EQ(part.model->initContext, &part);
        EXPECT_EQ(PartModel::counts.disposals, 0);
    }
    EXPECT_EQ(PartModel::counts.built, 1);
    EXPECT_EQ(PartModel::counts.initStates, 1);
    EXPECT_EQ(PartModel::counts.disposals, 1);
    EXPECT_EQ(PartModel::counts.destroyed, 1);
}

TEST_F(FFModelTest, AdoptedModelIsSetUpOnceAcrossComponentsAndOutlivesThem)
{
    // Declared before the page so that it is destroyed after it. A lent model has to outlive the
    // widgets that borrow it.
    PartModel lent;
    QWidget page;
    for (int turn = 0; turn < 2; ++turn) {
        ModelScope *scope = wrapWithModel(&lent, &page, nullptr);
        auto *part = new Part<PartModel>(scope);
        scope->setChild(part);
        EXPECT_EQ(part->model.get(), &lent);
        EXPECT_FALSE(part->model.owns());
        // Deleting the scope deletes the part inside it. The second turn then adopts the same
        // model again, and initState must not run a second time.
        delete scope;
    }
    EXPECT_EQ(PartModel::counts.initStates, 1);
    EXPECT_EQ(PartModel::counts.disposals, 0);
    EXPECT_EQ(PartModel::counts.built, 1);
}

TEST_F(FFModelTest, ComponentAdoptsTheNearestModelOfItsExactType)
{
    PartModel outerModel, innerModel;
    OtherModel otherModel;
    QWidget page;
    // The nesting is page, outer, middle, inner, and the middle scope lends a different type than
    // the other two.
    ModelScope *outer = wrapWithModel(&outerModel, &page, nullptr);
    ModelScope *middle = wrapWithModel(&otherModel, outer, nullptr);
    ModelScope *inner = wrapWithModel(&innerModel, middle, nullptr);

    EXPECT_EQ(Part<PartModel>(inner).model.get(), &innerModel);
    // The middle scope holds an OtherModel, so a search for a PartModel passes over it and reaches
    // the outer one. Each temporary Part lives until the end of its statement, long enough to read
    // its handle.
    EXPECT_EQ(Part<PartModel>(middle).model.get(), &outerModel);
    EXPECT_EQ(Part<OtherModel>(inner).model.get(), &otherModel);
    // Nothing above the page lends a model, so the component builds its own.
    EXPECT_TRUE(Part<OtherModel>(&page).model.owns());
}

TEST_F(FFModelTest, DialogOpenedTwiceGetsANewModelWithEmptyFields)
{
    QWidget page;
    for (int opening = 1; opening <= 2; ++opening) {
        Dialog dialog(&page);
        EXPECT_TRUE(dialog.model.owns());
        EXPECT_TRUE(dialog.model->text.isEmpty()) << opening;
        dialog.model->text = QStringLiteral("typed");
        // The running total equals the turn number, so each opening built exactly one model and
        // reused none.
        EXPECT_EQ(DialogModel::counts.built, opening);
    }
    EXPECT_EQ(DialogModel::counts.initStates, 2);
    EXPECT_EQ(DialogModel::counts.disposals, 2);
}

TEST_F(FFModelTest, DialogDoesNotAdoptFromTheWindowThatOpenedIt)
{
    DialogModel lent;
    QWidget page;
    ModelScope *scope = wrapWithModel(
        &lent, [](QWidget *s) { return new QWidget(s); }, nullptr, &page);

    // The dialog's parent sits inside the scope, so a plain walk up the parents would find the
    // lent model. The search has to end at the dialog's own window.
    Dialog dialog(scope->child());
    EXPECT_TRUE(dialog.model.owns());
    EXPECT_NE(dialog.model.get(), &lent);
}

TEST_F(FFModelTest, WrappedChildRedrawsItsParentOnceAfterTheEvent)
{
    QList<FFRedraws::Parts> redrawn;
    PartModel lent;
    QWidget page;
    // The page is the parent of the redraws object and destroys it, and the callback records each
    // set of parts in the order delivered.
    auto *redraws = new FFRedraws(&page, [&](FFRedraws::Parts parts) { redrawn << parts; });
    ModelScope *scope = wrapWithModel(
        &lent, [](QWidget *s) { return new Part<PartModel>(s); }, redraws, &page);
    auto *part = static_cast<Part<PartModel> *>(scope->child());

    part->model->redraw(0x1);
    // The two requests are merged bit by bit: 0x1 and 0x4 arrive as one callback with 0x5.
    part->model->redraw(0x4);
    EXPECT_TRUE(redrawn.isEmpty()) << "not while the event is being handled";
    QCoreApplication::processEvents();
    EXPECT_EQ(redrawn, QList<FFRedraws::Parts> { 0x5 });
    EXPECT_EQ(scope->layout()->contentsMargins(), QMargins());
    // The model started with the flag on. Lending it through the scope turned it off, so a
    // borrowing component leaves its disposal to the owner.
    EXPECT_FALSE(lent.disposeWithComponent());
}

TEST_F(FFModelTest, AModelNoScreenShowsAsksNothing)
{
    PartModel alone;
    // Covers a model that was never shown. The redraw after the block covers one whose page, and
    // the redraws object with it, has already been destroyed.
    alone.redraw();
    {
        QWidget page;
        alone.showOn(new FFRedraws(&page, [](FFRedraws::Parts) { FAIL() << "redrawn"; }));
    }
    alone.redraw();
    QCoreApplication::processEvents();
}

TEST_F(FFModelTest, MaybeDisposeFollowsTheDisposeWithComponentFlag)
{
    for (const bool flag : { true, false }) {
        // Both turns share the static counters, so the second would otherwise start from the first
        // one's disposal.
        PartModel::counts = {};
        PartModel model;
        EXPECT_TRUE(model.disposeWithComponent());
        model.setDisposeWithComponent(flag);
        model.maybeDispose();
        EXPECT_EQ(PartModel::counts.disposals, flag ? 1 : 0) << flag;
    }
}

// Builds the rows of a list the way a rebuild does: keys and indexes "0", "1", ...
std::vector<RowModel *> buildRows(FFDynamicModels<RowModel> &rows, int count, bool lent)
{
    std::vector<RowModel *> models;
    for (int i = 0; i < count; ++i) {
        models.push_back(rows.getModel(QString::number(i), i));
        // The flag is set on every build, also for a model that was already there, and a lent row
        // is one that is not disposed along with its component.
        models.back()->setDisposeWithComponent(!lent);
    }
    return models;
}

TEST_F(FFModelTest, ShrunkListDropsTheVanishedRowAfterTheFrame)
{
    for (const bool lent : { false, true }) {
        RowModel::counts = {};
        FFDynamicModels<RowModel> rows([] { return std::make_unique<RowModel>(); });
        const auto before = buildRows(rows, 3, lent);
        // Ends the first frame with all three rows in use. The next build asks for "0" and "1"
        // only, which makes "2" the vanished row.
        QCoreApplication::processEvents();

        const auto after = buildRows(rows, 2, lent);
        EXPECT_TRUE(rows.contains("2")) << "dropped before the frame ended";
        QCoreApplication::processEvents();

        // The surviving rows must be the very same objects, because their state would be lost if
        // they were rebuilt.
        EXPECT_EQ(after, std::vector(before.begin(), before.begin() + 2));
        EXPECT_TRUE(rows.contains("0") && rows.contains("1"));
        EXPECT_FALSE(rows.contains("2"));
        EXPECT_FALSE(rows.indexOf("2").has_value());
        // The collection frees the model in both cases. The flag decides only whether it is
        // disposed first.
        EXPECT_EQ(RowModel::counts.destroyed, 1);
        EXPECT_EQ(RowModel::counts.disposals, lent ? 0 : 1) << lent;
    }
}

// Counts the queued calls delivered on this thread while `run` runs.
class MetaCallCounter final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::MetaCall ? 1 : 0;
        // Returning false lets the event continue, so counting does not change what gets
        // delivered.
        return false;
    }
};

TEST_F(FFModelTest, SameKeyTwiceInOneFrameGivesOneModelAndOneCleanUp)
{
    FFDynamicModels<RowModel> rows([] { return std::make_unique<RowModel>(); });
    // Delivers calls that are already queued, so the counter sees only those caused by the two
    // requests below.
    QCoreApplication::processEvents();
    MetaCallCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);

    RowModel *first = rows.getModel("a", 0);
    RowModel *second = rows.getModel("a", 4);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&counter);

    EXPECT_EQ(first, second);
    EXPECT_EQ(RowModel::counts.built, 1);
    // The later request wins, so the index moves from 0 to 4 while the model stays the same.
    EXPECT_EQ(rows.indexOf("a"), 4);
    EXPECT_TRUE(rows.contains("a"));
    // The first request of a frame queues the clean-up and the second joins it. One per request
    // would give 2 here.
    EXPECT_EQ(counter.count, 1);
}

TEST_F(FFModelTest, DisposingTheCollectionDisposesEveryModelOnce)
{
    FFDynamicModels<RowModel> rows([] { return std::make_unique<RowModel>(); });
    // Turns the flag off for the middle row. Disposing the collection still counts 3, so an
    // explicit dispose does not look at the flag.
    buildRows(rows, 3, false)[1]->setDisposeWithComponent(false);

    rows.dispose();
    QCoreApplication::processEvents();

    EXPECT_EQ(RowModel::counts.disposals, 3);
    EXPECT_EQ(RowModel::counts.destroyed, 3);
    EXPECT_FALSE(rows.contains("0"));
}

TEST_F(FFModelTest, ARowByRowListKeepsEachModelUntilItsRowGoes)
{
    for (const bool lent : { false, true }) {
        RowModel::counts = {};
        FFDynamicModels<RowModel> rows([] { return std::make_unique<RowModel>(); });
        std::vector<RowModel *> added;
        for (const char *key : { "a", "b", "c" }) {
            // Unlike getModel, addModel does not mark a rebuild, so keys that are not asked for
            // again stay until they are dropped by name.
            added.push_back(rows.addModel(key));
            added.back()->setDisposeWithComponent(!lent);
        }
        EXPECT_EQ(rows.addModel("b"), added[1]) << "a key asked again keeps its model";
        QCoreApplication::processEvents();
        EXPECT_TRUE(rows.contains("a") && rows.contains("b") && rows.contains("c"))
            << "no rebuild asked for them, and none was dropped";

        rows.dropModel("b");
        // Dropping the same key twice must be harmless, which the single destruction below
        // confirms.
        rows.dropModel("b");
        QCoreApplication::processEvents();

        EXPECT_FALSE(rows.contains("b"));
        EXPECT_TRUE(rows.contains("a") && rows.contains("c"));
        EXPECT_EQ(RowModel::counts.built, 3);
        EXPECT_EQ(RowModel::counts.destroyed, 1);
        EXPECT_EQ(RowModel::counts.disposals, lent ? 0 : 1) << lent;
    }
}

TEST_F(FFModelTest, DestroyedCollectionFreesItsModelsWithoutDisposing)
{
    {
        FFDynamicModels<RowModel> rows([] { return std::make_unique<RowModel>(); });
        // Leaves a clean-up queued when the collection goes out of scope. Running the event loop
        // afterwards shows that the queued call does not touch the destroyed collection.
        buildRows(rows, 2, false);
    }
    QCoreApplication::processEvents();

    EXPECT_EQ(RowModel::counts.destroyed, 2);
    // Freeing is automatic but disposing is not, so an owner that needs its rows disposed has to
    // call dispose before the collection goes away.
    EXPECT_EQ(RowModel::counts.disposals, 0);
}

} // namespace
