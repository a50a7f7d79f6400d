#include "radio/omnirig/omnirig.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/omnirig/rig_thread.h"
#include "radio/rig/rig_bands.h"
#include "support/qstring_print.h"
#include "support/rigctld.h"

#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The stand-in over Hamlib's dummy rig in this process (model 1) and over a
// real rigctld serving it (model 2).
class OmniRigTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam()) {
            server = std::make_unique<Rigctld>();
            ASSERT_TRUE(server->running());
            target = {2, server->address(), {}};
        } else {
            target = {1, {}, {}};
        }
        rig = std::make_unique<TOmniRigX>(target);
        ASSERT_EQ(wait([this](const TRigX::Done &d) { rig->Connect(d); }), "");
    }
    void TearDown() override
    {
        rig.reset();
        EXPECT_TRUE(RigThread::waitForAll(10000));
    }

    // Runs a call that answers through done and waits for its answer.
    QString wait(const std::function<void(TRigX::Done)> &call)
    {
        bool answered = false;
        QString result;
        call([&](const QString &error) {
            answered = true;
            result = error;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 15000));
        return result;
    }
    void poll() { EXPECT_EQ(wait([this](const TRigX::Done &d) { EXPECT_TRUE(rig->Rig1->Poll(d)); }), ""); }
    int transmitState()
    {
        int state = -1;
        bool answered = false;
        rig->Rig1->RequestTx([&](int s, const QString &error) {
            EXPECT_EQ(error, "");
            state = s;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 15000));
        return state;
    }

    std::unique_ptr<Rigctld> server;
    RigTarget target;
    std::unique_ptr<TOmniRigX> rig;
};

TEST_P(OmniRigTest, EveryOperationWithItsUnits)
{
    EXPECT_GE(rig->InterfaceVersion(), 257);
    EXPECT_LE(rig->InterfaceVersion(), 409);
    poll();
    EXPECT_EQ(rig->Rig1->Freq(), 145000000);
    EXPECT_EQ(rig->Rig1->Mode(), RigBit::FM);

    EXPECT_EQ(wait([this](const TRigX::Done &d) { rig->Rig1->SetSimplexMode(7042500, d); }), "");
    EXPECT_EQ(rig->Rig1->Freq(), 145000000) << "a write changes nothing until the next poll";
    poll();
    EXPECT_EQ(rig->Rig1->Freq(), 7042500);

    EXPECT_EQ(transmitState(), RigBit::Rx);
    EXPECT_EQ(wait([this](const TRigX::Done &d) { rig->Rig1->SetTx(RigBit::Tx, d); }), "");
    EXPECT_EQ(transmitState(), RigBit::Tx);
    EXPECT_EQ(wait([this](const TRigX::Done &d) { rig->Rig1->SetTx(RigBit::Rx, d); }), "");
    EXPECT_EQ(transmitState(), RigBit::Rx);
}

TEST_P(OmniRigTest, EveryModeBitIsWrittenAndReadBack)
{
    for (int bit : {RigBit::CW, RigBit::CWR, RigBit::USB, RigBit::LSB, RigBit::DigU, RigBit::DigL, RigBit::AM,
                    RigBit::FM}) {
        SCOPED_TRACE(bit);
        EXPECT_EQ(wait([&](const TRigX::Done &d) { rig->Rig1->SetMode(bit, d); }), "");
        poll();
        EXPECT_EQ(rig->Rig1->Mode(), bit);
    }
    EXPECT_EQ(RigModeToText(rig->Rig1->Mode()), "FM");
    // Not a mode: refused with a reason, the rig keeps its mode.
    EXPECT_NE(wait([this](const TRigX::Done &d) { rig->Rig1->SetMode(RigBit::Tx, d); }), "");
    poll();
    EXPECT_EQ(rig->Rig1->Mode(), RigBit::FM);
}

TEST_P(OmniRigTest, PollsNeverQueueUp)
{
    int answers = 0;
    EXPECT_TRUE(rig->Rig1->Poll([&](const QString &) { ++answers; }));
    EXPECT_FALSE(rig->Rig1->Poll([&](const QString &) { answers += 100; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 15000));
    EXPECT_EQ(answers, 1);
    poll();
}

INSTANTIATE_TEST_SUITE_P(DummyRig, OmniRigTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "ThroughRigctld" : "InProcess"; });

class OmniRigServerTest : public OmniRigTest
{
};

TEST_P(OmniRigServerTest, AnotherClientsChangesReachTheNextPoll)
{
    RigctlClient other(server->port());
    ASSERT_TRUE(other.connected());
    EXPECT_EQ(other.command("F 14074000"), QStringList{"RPRT 0"});
    EXPECT_EQ(other.command("M RTTY 0"), QStringList{"RPRT 0"});
    poll();
    EXPECT_EQ(rig->Rig1->Freq(), 14074000);
    EXPECT_EQ(RigModeToText(rig->Rig1->Mode()), "FSK");

    EXPECT_EQ(other.command("S 1 VFOB"), QStringList{"RPRT 0"});
    EXPECT_EQ(wait([this](const TRigX::Done &d) { rig->Rig1->SetSimplexMode(21074000, d); }), "");
    EXPECT_EQ(other.command("f"), QStringList{"21074000"});
    EXPECT_EQ(other.command("s", 2).value(0), "0") << "simplex tuning turns split off";
}

TEST_P(OmniRigServerTest, ARigKeyedByTheClientGoesBackToReceiveWhenItIsDropped)
{
    RigctlClient other(server->port());
    EXPECT_EQ(wait([this](const TRigX::Done &d) { rig->Rig1->SetTx(RigBit::Tx, d); }), "");
    EXPECT_EQ(other.command("t"), QStringList{"1"});
    rig.reset();
    ASSERT_TRUE(RigThread::waitForAll(10000));
    EXPECT_EQ(other.command("t"), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(DummyRig, OmniRigServerTest, ::testing::Values(true),
                         [](const auto &) { return "ThroughRigctld"; });

TEST(OmniRigConnect, NothingListeningFailsAtOnceWithTheReason)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    TOmniRigX rig({2, address, {}});
    QString error;
    bool answered = false;
    rig.Connect([&](const QString &e) {
        error = e;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    EXPECT_TRUE(error.contains(address)) << error.toStdString();
}

TEST(OmniRigConnect, AnUnknownModelOrSpeedIsRefused)
{
    for (const RigTarget &t : {RigTarget{999999, {}, {}}, RigTarget{1, {}, "rapido"}}) {
        TOmniRigX rig(t);
        QString error;
        bool answered = false;
        rig.Connect([&](const QString &e) {
            error = e;
            answered = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        EXPECT_NE(error, "");
    }
}

} // namespace
