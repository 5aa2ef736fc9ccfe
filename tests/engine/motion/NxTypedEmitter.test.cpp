/*
 * Tests the particle emitter: when explosions and continuous runs launch, when a finished emitter
 * kills itself, how the group reuses particles, what a launch copies onto a particle and how many
 * random draws each launch spends. The fixture reseeds the global generator and builds emitters
 * whose particles add to one launch counter on every emit. Most checks replay the expected draws
 * in order on a second generator with the same seed and compare the results. Tests that build
 * several emitters destroy and null each one first, so the fixture's destructor only destroys the
 * last.
 */
#include "engine/motion/NxTypedEmitter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/motion/NxParticle.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

using namespace nova;

namespace {

// A fixed seed makes every draw reproducible, so a reference generator built from it yields the
// same sequence as NxG::random.
constexpr int32_t kSeed = 12345;
// One frame at sixty updates per second.
constexpr double kStep = 1.0 / 60;
// Degrees to radians; circle launches draw their direction in degrees between -180 and 180.
constexpr double kRad = std::numbers::pi / 180;

/// A plain particle that counts its launches.
class CountingParticle : public NxParticle {
public:
    // The counter pointer is stored after initParticle and used by every later onEmit, so it must
    // outlive the particle; the fixture passes its own launches field.
    static std::shared_ptr<NxParticle> make(int* counter) {
        std::shared_ptr<CountingParticle> particle(new CountingParticle());
        particle->initParticle();
        particle->counter = counter;
        return particle;
    }
    // Runs once per launch, which lets the tests count launches without inspecting the group.
    void onEmit() override { ++*counter; }
    int* counter = nullptr;
};

class NxTypedEmitterTest : public nova::test::GraphicsFixture {
protected:
    // Each test starts from the same generator state, so draws made during a test can be
    // predicted.
    NxTypedEmitterTest() { NxG::random = std::make_shared<NxRandom>(kSeed); }
    ~NxTypedEmitterTest() override {
        // Tests that destroy their emitter themselves set it to null so it is not destroyed a
        // second time here.
        if (emitter) emitter->destroy();
    }

    /// An emitter of counting particles; `particles` 0 leaves the group empty and unbounded.
    NxEmitter& makeEmitter(int32_t particles, double x = 0, double y = 0) {
        // The previous emitter is replaced without being destroyed here, which is why looping
        // tests destroy and null it first.
        emitter = std::make_shared<NxEmitter>(x, y);
        // Every particle the emitter creates, from makeParticles or on demand, reports its emits
        // into launches.
        emitter->particleClass = [this] { return CountingParticle::make(&launches); };
        // Two-by-two particles: later tests rely on a width and height of 2, giving a half size of
        // 1 and a scaled width of 2 times the scale.
        if (particles > 0) emitter->makeParticles(2, 2, NxColor::WHITE, particles);
        return *emitter;
    }

    // Counts members that are non-null and exist, i.e. particles currently launched and not
    // killed.
    [[nodiscard]] int existing() const {
        int count = 0;
        for (const auto& particle : *emitter->members)
            if (particle && particle->exists) ++count;
        return count;
    }

    /// The update indices at which launches happened, one entry per launch.
    std::vector<int> launchUpdates(int updates, double elapsed) {
        // One entry per launch: if update 4 launches three particles, 4 is pushed three times.
        std::vector<int> at;
        for (int i = 0; i < updates; ++i) {
            const int before = launches;
            emitter->update(elapsed);
            for (int k = before; k < launches; ++k) at.push_back(i);
        }
        return at;
    }

    /// The generator after `steps` draws from the test seed.
    static double seedAfter(int steps) {
        // Replays the test seed and counts each draw as one generator step, matching how the
        // draw-count test compares states.
        NxRandom reference(kSeed);
        for (int i = 0; i < steps; ++i) (void)reference.float_(0, 1);
        return reference.internalSeed;
    }

    std::shared_ptr<NxEmitter> emitter;
    int launches = 0;
};

// Until start is called the emitter is neither existing nor emitting, and makeParticles(5) sets
// both length and maxSize to 5 with no particle launched.
TEST_F(NxTypedEmitterTest, ANewEmitterNeitherExistsNorEmits) {
    auto& e = makeEmitter(5, 10, 20);
    EXPECT_FALSE(e.exists);
    EXPECT_FALSE(e.emitting);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 20);
    EXPECT_EQ(e.launchMode, NxEmitterMode::CIRCLE);
    EXPECT_EQ(e.length, 5);
    EXPECT_EQ(e.maxSize, 5);
    EXPECT_EQ(existing(), 0);
}

// Quantity 0 launches the whole group (50), 10 launches 10, and 80 is capped at the group size of
// 50.
TEST_F(NxTypedEmitterTest, AnExplosionLaunchesItsQuantityCappedByTheGroupInTheFirstUpdate) {
    struct Case {
        int32_t quantity;
        int launched;
    };
    for (const Case c : {Case{0, 50}, Case{10, 10}, Case{80, 50}}) {
        SCOPED_TRACE(c.quantity);
        launches = 0;
        auto& e = makeEmitter(50);
        // start only arms the explosion; the launches happen in the next update.
        e.start(true, 0.1, c.quantity);
        EXPECT_EQ(launches, 0);
        e.update(kStep);
        EXPECT_EQ(launches, c.launched);
        EXPECT_EQ(existing(), c.launched);
        EXPECT_FALSE(e.emitting);
        // After an explosion the emitter stops emitting and waits to kill itself, with its
        // quantity spent.
        EXPECT_TRUE(e._waitForKill);
        EXPECT_EQ(e._quantity, 0);
        // A second update must launch nothing more.
        e.update(kStep);
        EXPECT_EQ(launches, c.launched);
        emitter->destroy();
        emitter = nullptr;
    }
}

// A period of 0.1 s over 600 updates of 1/60 s (ten seconds) gives about 100 launches.
TEST_F(NxTypedEmitterTest, AContinuousRunLaunchesEverySixthOrSeventhUpdateAtSixtyPerSecond) {
    auto& e = makeEmitter(200);
    e.start(false, 0.1);
    const auto at = launchUpdates(600, kStep);
    // Ten seconds: the timer must pass 0.1 strictly, the remainder carries over.
    ASSERT_GE(at.size(), 98u);
    ASSERT_LE(at.size(), 100u);
    // Six steps of 1/60 add up to about 0.1, so rounding decides whether the sixth or seventh
    // update passes the period; the first launch lands at index 5 or 6.
    EXPECT_GE(at[0], 5);
    EXPECT_LE(at[0], 6);
    for (size_t i = 1; i < at.size(); ++i) {
        const int gap = at[i] - at[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap << " before launch " << i;
    }
    EXPECT_TRUE(e.emitting);
}

TEST_F(NxTypedEmitterTest, OneUpdateSpanningSeveralPeriodsLaunchesOncePerPeriod) {
    auto& e = makeEmitter(20);
    e.start(false, 0.1);
    e.update(0.35);
    EXPECT_EQ(launches, 3);
    EXPECT_NEAR(e._timer, 0.05, 1e-9);
}

// A frequency of 0 or below launches exactly one particle per update, whatever the elapsed time: 7
// updates give 7 launches.
TEST_F(NxTypedEmitterTest, AFrequencyOfZeroOrLessLaunchesOncePerUpdate) {
    for (const double frequency : {0.0, -1.0}) {
        SCOPED_TRACE(frequency);
        launches = 0;
        auto& e = makeEmitter(20);
        e.start(false, frequency);
        for (int i = 0; i < 7; ++i) e.update(kStep);
        EXPECT_EQ(launches, 7);
        emitter->destroy();
        emitter = nullptr;
    }
}

// Five launches at a 0.1 s period, then the emitter waits until its timer passes the longest life,
// 2.
TEST_F(NxTypedEmitterTest, AContinuousQuantityFinishesThenTheEmitterKillsItselfAfterTheLongestLife) {
    auto& e = makeEmitter(20);
    e.lifespan->set(1, 2);
    e.start(false, 0.1, 5);
    int updates = 0;
    // The 1000-update cap keeps a broken emitter from hanging the test.
    while (e.emitting && updates < 1000) {
        e.update(kStep);
        ++updates;
    }
    EXPECT_EQ(launches, 5);
    ASSERT_TRUE(e._waitForKill);
    const double remainder = e._timer;
    EXPECT_LT(remainder, 0.1);
    // The timer continues from the remainder of the last period and must pass lifespan.max.
    int more = 0;
    while (e.exists && more < 1000) {
        e.update(kStep);
        ++more;
    }
    EXPECT_EQ(launches, 5);
    EXPECT_FALSE(e.exists);
    EXPECT_FALSE(e.alive);
    // The timer starts from the remainder and must pass 2; with a remainder of 0.05, (2 - 0.05) /
    // (1/60) is 117, so the 118th update kills the emitter.
    EXPECT_EQ(more, static_cast<int>(std::floor((2 - remainder) / kStep)) + 1);
    EXPECT_EQ(existing(), 0);
}

// With a longest life of 0 the waiting emitter has no deadline, so after ten seconds it still
// exists.
TEST_F(NxTypedEmitterTest, WithoutAPositiveLongestLifeAFinishedEmitterNeverKillsItself) {
    auto& e = makeEmitter(10);
    e.lifespan->set(0, 0);
    e.start(true);
    for (int i = 0; i < 600; ++i) e.update(kStep);
    EXPECT_TRUE(e.exists);
    EXPECT_TRUE(e._waitForKill);
}

// With frequency 0, two updates launch 2 of the first 5; the second start makes _quantity 5 + 4 =
// 9 and resets _counter, so 9 more launches follow.
TEST_F(NxTypedEmitterTest, StartAddsItsQuantityToWhatIsLeftAndRestartsTheCounters) {
    auto& e = makeEmitter(50);
    e.start(false, 0, 5);
    e.update(kStep);
    e.update(kStep);
    e.start(false, 0, 4);
    EXPECT_EQ(e._quantity, 9);
    EXPECT_EQ(e._counter, 0);
    for (int i = 0; i < 20; ++i) e.update(kStep);
    EXPECT_EQ(launches, 2 + 9);
}

// Frequency 0 launches one particle per update, so ten updates leave ten of the thirty alive.
TEST_F(NxTypedEmitterTest, KillStopsLaunchingAtOnceAndKillsEveryParticle) {
    auto& e = makeEmitter(30);
    e.start(false, 0);
    for (int i = 0; i < 10; ++i) e.update(kStep);
    ASSERT_EQ(existing(), 10);
    // kill stops emitting, cancels the wait for self-kill, makes the emitter not exist and kills
    // every launched particle.
    e.kill();
    EXPECT_FALSE(e.emitting);
    EXPECT_FALSE(e._waitForKill);
    EXPECT_FALSE(e.exists);
    EXPECT_EQ(existing(), 0);
    e.update(kStep);
    EXPECT_EQ(launches, 10);
    // Revived by a new start.
    e.start(false, 0);
    e.update(kStep);
    EXPECT_EQ(existing(), 1);
}

// A life of 1000 keeps every particle alive, so once all 200 are out the next launches take the
// members in order from the start again.
TEST_F(NxTypedEmitterTest, AFullGroupReusesItsParticlesInRotationAliveOrNot) {
    auto& e = makeEmitter(200);
    e.lifespan->set(1000);
    const auto first = (*e.members)[0];
    const auto second = (*e.members)[1];
    for (int i = 0; i < 200; ++i) e.emitParticle();
    EXPECT_EQ(existing(), 200);
    EXPECT_EQ(e.emitParticle(), first);
    EXPECT_EQ(e.emitParticle(), second);
    EXPECT_EQ(e.length, 200);
}

// With no bound, the first two launches create particles, a killed one is reused first, and only
// when none is dead does the group grow, to 3.
TEST_F(NxTypedEmitterTest, AnUnboundedGroupReusesADeadParticleBeforeMakingOne) {
    auto& e = makeEmitter(0);
    const auto a = e.emitParticle();
    const auto b = e.emitParticle();
    EXPECT_EQ(e.length, 2);
    a->kill();
    EXPECT_EQ(e.emitParticle(), a);
    EXPECT_TRUE(a->exists);
    EXPECT_NE(e.emitParticle(), b);
    EXPECT_EQ(e.length, 3);
}

// The particle is aged, hidden and killed before the second launch, so the checks show the launch
// reset it and copied the emitter's settings.
TEST_F(NxTypedEmitterTest, ALaunchResetsTheParticleAndCopiesTheEmittersSettings) {
    auto& e = makeEmitter(1);
    e.immovable = true;
    e.autoUpdateHitbox = true;
    e.allowCollisions = NxObject::kAny;
    e.blend = aster::BlendMode::ADD;
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    particle->age = 2;
    particle->set_visible(false);
    particle->kill();
    // The group holds one particle, so this launch reuses the same one.
    e.emitParticle();
    EXPECT_TRUE(particle->exists);
    EXPECT_TRUE(particle->alive);
    EXPECT_TRUE(particle->visible);
    EXPECT_EQ(particle->age, 0);
    EXPECT_TRUE(particle->immovable);
    EXPECT_TRUE(particle->autoUpdateHitbox);
    EXPECT_EQ(particle->allowCollisions, NxObject::kAny);
    EXPECT_EQ(particle->blend, aster::BlendMode::ADD);
    // 3 is the emitter's default life, the same value the speed test divides by.
    EXPECT_EQ(particle->lifespan, 3);
}

/// One launch: how many generator steps it takes with a configuration.
struct DrawCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    std::function<void(NxEmitter&)> configure;
    // Generator steps the launch is expected to take after configure has run.
    int steps;
};

TEST_F(NxTypedEmitterTest, ALaunchSpendsOneDrawPerRangeWithDistinctEnds) {
    const DrawCase cases[] = {
        {"defaults: direction, start speed, end speed", [](NxEmitter&) {}, 3},
        {"fixed direction", [](NxEmitter& e) { e.launchAngle->set(90, 90); }, 2},
        {"inactive direction", [](NxEmitter& e) { e.launchAngle->active = false; }, 2},
        {"square velocity", [](NxEmitter& e) { e.launchMode = NxEmitterMode::SQUARE; }, 4},
        {"velocity off", [](NxEmitter& e) { e.velocity->active = false; }, 0},
        {"varied life", [](NxEmitter& e) { e.lifespan->set(1, 2); }, 4},
        {"life off", [](NxEmitter& e) { e.lifespan->set(1, 2); e.lifespan->active = false; }, 3},
        {"angular motion",
         [](NxEmitter& e) {
             e.angularAcceleration->set(0, 1);
             e.angularVelocity->set(0, 1, 2, 3);
             e.angularDrag->set(0, 1);
             e.angle->set(0, 1);
         },
         3 + 4 + 1},
        {"angles instead of angular velocity",
         [](NxEmitter& e) {
             e.ignoreAngularVelocity = true;
             e.angularAcceleration->set(0, 1);
             e.angle->set(0, 10, 20, 30);
             e.lifespan->set(1, 2);
         },
         3 + 1 + 3 + 1},
        {"scale", [](NxEmitter& e) { e.scale->set(1, 1, 2, 2, 3, 3, 4, 4); }, 3 + 4},
        {"scale with kept ratio",
         [](NxEmitter& e) {
             e.keepScaleRatio = true;
             e.scale->set(1, 1, 2, 2, 3, 3, 4, 4);
         },
         3 + 2},
        {"alpha", [](NxEmitter& e) { e.alpha->set(0, 1, 0, 1); }, 3 + 2},
        {"colour channels", [](NxEmitter& e) { e.color->set(0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF0000FF); }, 3 + 3 + 1},
        {"drag and acceleration",
         [](NxEmitter& e) {
             e.drag->set(0, 0, 1, 1, 2, 2, 3, 3);
             e.acceleration->set(0, 0, 1, 1);
         },
         3 + 4 + 4},
        {"elasticity", [](NxEmitter& e) { e.elasticity->set(0, 1, 0, 0); }, 3 + 1},
        {"launch rectangle",
         [](NxEmitter& e) {
             e.width = 100;
             e.height = 10;
         },
         3 + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& e = makeEmitter(1);
        c.configure(e);
        // Reseeding after the setup makes the comparison count only the draws made by
        // emitParticle.
        NxG::random = std::make_shared<NxRandom>(kSeed);
        e.emitParticle();
        EXPECT_EQ(NxG::random->internalSeed, seedAfter(c.steps));
        emitter->destroy();
        emitter = nullptr;
    }
}

TEST_F(NxTypedEmitterTest, CircleModeDrawsDirectionThenStartSpeedThenEndSpeed) {
    auto& e = makeEmitter(1);
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    NxRandom reference(kSeed);
    // The reference replays the circle launch: direction in degrees, then start speed, then end
    // speed, each from the default range 0 to 100.
    const double a = reference.float_(-180, 180) * kRad;
    const double s0 = reference.float_(0, 100);
    const double s1 = reference.float_(0, 100);
    EXPECT_NEAR(particle->velocity->x, std::cos(a) * s0, 1e-9);
    EXPECT_NEAR(particle->velocity->y, std::sin(a) * s0, 1e-9);
    EXPECT_NEAR(particle->velocityRange->start->x, std::cos(a) * s0, 1e-9);
    EXPECT_NEAR(particle->velocityRange->end->x, std::cos(a) * s1, 1e-9);
    EXPECT_NEAR(particle->velocityRange->end->y, std::sin(a) * s1, 1e-9);
    // The emitter's scratch point still holds the last computed end velocity after the launch.
    EXPECT_NEAR(e._point->x, std::cos(a) * s1, 1e-9);
    EXPECT_TRUE(particle->velocityRange->active);
}

TEST_F(NxTypedEmitterTest, SquareModeDrawsStartXStartYEndXEndY) {
    auto& e = makeEmitter(1);
    e.launchMode = NxEmitterMode::SQUARE;
    // The eight values give start x 0..1, start y 10..11, end x 20..21 and end y 30..31, drawn in
    // that order.
    e.velocity->set(0, 10, 1, 11, 20, 30, 21, 31);
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    NxRandom reference(kSeed);
    const double sx = reference.float_(0, 1);
    const double sy = reference.float_(10, 11);
    const double ex = reference.float_(20, 21);
    const double ey = reference.float_(30, 31);
    EXPECT_DOUBLE_EQ(particle->velocityRange->start->x, sx);
    EXPECT_DOUBLE_EQ(particle->velocityRange->start->y, sy);
    EXPECT_DOUBLE_EQ(particle->velocityRange->end->x, ex);
    EXPECT_DOUBLE_EQ(particle->velocityRange->end->y, ey);
    // The particle's velocity starts at the drawn start of its range.
    EXPECT_DOUBLE_EQ(particle->velocity->x, sx);
    EXPECT_DOUBLE_EQ(particle->velocity->y, sy);
}

// A launch angle fixed at 90 degrees gives cos 0 and sin 1, so all speed goes into y and x stays
// near 0.
TEST_F(NxTypedEmitterTest, AStraightDownLaunchFallsWithoutSidewaysSpeed) {
    auto& e = makeEmitter(200, 0, -10);
    e.width = 1920;
    e.launchAngle->set(90, 90);
    e.speed->set(100, 200);
    for (int i = 0; i < 50; ++i) {
        const auto particle = e.emitParticle();
        EXPECT_NEAR(particle->velocity->x, 0, 1e-9);
        // Strict bounds hold because the speed is drawn between 100 and 200 and never lands on an
        // end in these fifty draws.
        EXPECT_GT(particle->velocity->y, 100);
        EXPECT_LT(particle->velocity->y, 200);
        // The particle is 2 wide and centred on the launch point, so x + 1 is the drawn point
        // inside the 1920-wide area.
        EXPECT_GE(particle->x + 1, 0);
        EXPECT_LE(particle->x + 1, 1920);
        // The emitter has no height, so the launch y is exactly -10 and the top edge sits one
        // half-height above it.
        EXPECT_EQ(particle->y, -10 - 1);
    }
}

// The point is drawn inside the 10 by 20 area at (100, 50); the 6 by 4 particle is placed so its
// centre, not its corner, lands there.
TEST_F(NxTypedEmitterTest, TheLaunchPointIsTheParticlesCentre) {
    auto& e = makeEmitter(0, 100, 50);
    e.width = 10;
    e.height = 20;
    e.velocity->active = false;
    e.particleClass = [this] {
        auto particle = CountingParticle::make(&launches);
        // A 6 by 4 graphic gives a half size of 3 by 2 for the offsets checked below.
        particle->makeGraphic(6, 4);
        return particle;
    };
    const auto particle = e.emitParticle();
    NxRandom reference(kSeed);
    const double px = reference.float_(100, 110);
    const double py = reference.float_(50, 70);
    EXPECT_DOUBLE_EQ(particle->x, px - 3);
    EXPECT_DOUBLE_EQ(particle->y, py - 2);
}

TEST_F(NxTypedEmitterTest, KeepScaleRatioCopiesTheXScaleAtLaunchAndAtTheEnd) {
    auto& e = makeEmitter(1);
    e.velocity->active = false;
    e.keepScaleRatio = true;
    e.autoUpdateHitbox = true;
    // The values give start x 1..2, start y 5..6, end x 3..4 and end y 7..8; with the ratio kept
    // only the two x ranges are drawn and y copies x.
    e.scale->set(1, 5, 2, 6, 3, 7, 4, 8);
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    NxRandom reference(kSeed);
    const double sx = reference.float_(1, 2);
    const double ex = reference.float_(3, 4);
    EXPECT_DOUBLE_EQ(particle->scale->x, sx);
    EXPECT_DOUBLE_EQ(particle->scale->y, sx);
    EXPECT_DOUBLE_EQ(particle->scaleRange->end->x, ex);
    EXPECT_DOUBLE_EQ(particle->scaleRange->end->y, ex);
    // autoUpdateHitbox makes the width follow the scale: a 2-wide graphic at scale sx is 2 * sx
    // wide.
    EXPECT_DOUBLE_EQ(particle->width, 2 * sx);
}

TEST_F(NxTypedEmitterTest, AColourRangeDrawsEachChannelAsAWholeNumberKeepingAnEqualAlpha) {
    auto& e = makeEmitter(1);
    e.velocity->active = false;
    e.color->set(0xFF000000, 0xFFFFFFFF, 0x80102030, 0x80102030);
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    NxRandom reference(kSeed);
    // Each channel whose ends differ is drawn as a whole number from 0 to 255; the alpha ends are
    // equal, so alpha takes no draw.
    const int r = reference.int_(0, 255);
    const int g = reference.int_(0, 255);
    const int b = reference.int_(0, 255);
    const NxColor start = particle->colorRange->start;
    EXPECT_EQ(start.alpha(), 255);
    EXPECT_EQ(start.red(), r);
    EXPECT_EQ(start.green(), g);
    EXPECT_EQ(start.blue(), b);
    // The end colour has equal ends, so it is used as given without a draw.
    EXPECT_EQ(static_cast<uint32_t>(particle->colorRange->end), 0x80102030u);
    // Exactly three draws were spent, one per varying channel.
    EXPECT_EQ(NxG::random->internalSeed, reference.internalSeed);
    EXPECT_TRUE(particle->colorRange->active);
}

TEST_F(NxTypedEmitterTest, RangesWithEqualEndsOrNoLifeStayInactive) {
    auto& e = makeEmitter(2);
    // Start 0.5 and end 0.2 differ, so the alpha range is active; a single elasticity value makes
    // its ends equal and keeps that range off.
    e.alpha->set(0.5, 0.5, 0.2, 0.2);
    e.elasticity->set(0.3);
    auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    EXPECT_TRUE(particle->alphaRange->active);
    EXPECT_FALSE(particle->elasticityRange->active);
    EXPECT_FALSE(particle->scaleRange->active);
    EXPECT_FALSE(particle->colorRange->active);
    // The default angular velocity range is active, so its ends differ.
    EXPECT_TRUE(particle->angularVelocityRange->active);
    EXPECT_DOUBLE_EQ(particle->alpha, 0.5);
    EXPECT_DOUBLE_EQ(particle->elasticity, 0.3);

    // With a life of 0 even ranges whose ends differ stay inactive, since a particle without a
    // life has nothing to move through.
    e.lifespan->set(0);
    particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    EXPECT_FALSE(particle->velocityRange->active);
    EXPECT_FALSE(particle->angularVelocityRange->active);
    EXPECT_FALSE(particle->alphaRange->active);
}

// An inactive emitter range switches the particle's matching range off, and inactive velocity
// leaves the particle at rest.
TEST_F(NxTypedEmitterTest, InactiveEmitterRangesSwitchTheParticlesRangesOff) {
    auto& e = makeEmitter(1);
    e.alpha->set(0, 1);
    e.drag->set(0, 0, 1, 1);
    e.alpha->active = false;
    e.drag->active = false;
    e.scale->active = false;
    e.velocity->active = false;
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    EXPECT_FALSE(particle->alphaRange->active);
    EXPECT_FALSE(particle->dragRange->active);
    EXPECT_FALSE(particle->scaleRange->active);
    EXPECT_FALSE(particle->velocityRange->active);
    EXPECT_EQ(particle->velocity->x, 0);
    EXPECT_EQ(particle->velocity->y, 0);
}

// The particle turns from 0 to 360 degrees over a life of 2, so its angular velocity is 360 / 2 =
// 180 and the angular velocity range is not used.
TEST_F(NxTypedEmitterTest, AnglesInsteadOfAngularVelocityTurnOnceOverTheLife) {
    auto& e = makeEmitter(1);
    e.ignoreAngularVelocity = true;
    e.angle->set(0, 0, 360, 360);
    e.lifespan->set(2);
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    EXPECT_DOUBLE_EQ(particle->angularVelocity, 180);
    EXPECT_FALSE(particle->angularVelocityRange->active);
    EXPECT_EQ(particle->angle, 0);
}

// With a life of 0 there is nothing to divide by, so the angular velocity is 0 and later updates
// keep the angle finite.
TEST_F(NxTypedEmitterTest, AnglesInsteadOfAngularVelocityWithoutALifeLeaveTheParticleUnturned) {
    auto& e = makeEmitter(1);
    e.ignoreAngularVelocity = true;
    e.angle->set(0, 0, 360, 360);
    e.lifespan->set(0);
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    EXPECT_EQ(particle->angularVelocity, 0);
    for (int i = 0; i < 10; ++i) e.update(kStep);
    EXPECT_TRUE(std::isfinite(particle->angle));
}

TEST_F(NxTypedEmitterTest, DefaultCircleSpeedMovesLinearlyFromStartToEndSpeedOverTheLife) {
    auto& e = makeEmitter(1);
    const auto particle = std::static_pointer_cast<NxParticle>(e.emitParticle());
    NxRandom reference(kSeed);
    (void)reference.float_(-180, 180);
    const double s0 = reference.float_(0, 100);
    const double s1 = reference.float_(0, 100);
    // A period of 1000 s starts the emitter so its particles are updated, without a second launch
    // during these 1.5 seconds.
    e.start(false, 1000);
    double elapsed = 0;
    for (int i = 0; i < 90; ++i) {
        e.update(kStep);
        elapsed += kStep;
    }
    const double speedNow = std::hypot(particle->velocity->x, particle->velocity->y);
    // After 90 steps of 1/60 (1.5 s) of a life of 3, the speed is halfway from s0 to s1: s0 + (s1
    // - s0) * 1.5 / 3.
    EXPECT_NEAR(speedNow, s0 + (s1 - s0) * elapsed / 3, 1e-6);
}

// destroy returns the particles' range points, the emitter's range points and its scratch point to
// the pool, and nulls its ranges and members.
TEST_F(NxTypedEmitterTest, DestroyReturnsThePointsAndEmptiesTheRanges) {
    auto& e = makeEmitter(3);
    const auto particle = std::static_pointer_cast<NxParticle>((*e.members)[0]);
    const auto start = particle->velocityRange->start;
    const auto minPoint = e.velocity->start.min;
    const auto scratch = e._point;
    e.destroy();
    EXPECT_TRUE(start->_inPool);
    EXPECT_TRUE(minPoint->_inPool);
    EXPECT_TRUE(scratch->_inPool);
    EXPECT_EQ(e.velocity, nullptr);
    EXPECT_EQ(e.lifespan, nullptr);
    EXPECT_EQ(e.color, nullptr);
    EXPECT_EQ(e._point, nullptr);
    EXPECT_EQ(particle->velocityRange, nullptr);
    EXPECT_EQ(particle->alphaRange, nullptr);
    EXPECT_EQ(e.members, nullptr);
    // Already destroyed, so the fixture must not destroy it again.
    emitter = nullptr;
}

}  // namespace
