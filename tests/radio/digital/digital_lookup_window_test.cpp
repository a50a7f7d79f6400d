/*
 * Runs the whole program with callbook lookups pointed at a local HTTPS server that answers one
 * call and reports every other call as not found. It then checks that picking a call in the
 * digital window fills the contact fields in upper case. SetUp starts the program only after the
 * server URLs, the CA file and an in-memory secret store are in place. Received text is fed
 * straight into the window's character handler, so no audio decoding is involved.
 */
#include "app/main_window.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_store.h"
#include "radio/digital/digital_window.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"
#include "support/app_fixture.h"
#include "support/https_stand_in.h"
#include "support/qstring_print.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace {

// The program with HamQTH on a stand-in that knows EA8ZZ.
class DigitalLookupWindowTest : public AppFixture
{
protected:
    // With createLater set, SetUp calls startProgram itself once the environment and settings are
    // ready.
    DigitalLookupWindowTest() { createLater = true; }
    void SetUp() override
    {
        AppFixture::SetUp();
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        setSecretStore(std::make_unique<MemorySecretStore>());
        writeConfig({"UrlHamQTH=" + service.baseUrl(), "UrlQRZ=" + service.baseUrl()});
        // A request without a callsign is the login and gets a session id. Only EA8ZZ has a
        // record.
        service.setResponder([](const HttpsStandIn::Request &r) -> HttpsStandIn::Reply {
            const QString call = r.queryValue("callsign");
            if (call.isEmpty())
                return {200, "<HamQTH><session><session_id>fresh-hamqth-session</session_id></session></HamQTH>"};
            if (call == "EA8ZZ")
                return {200, "<HamQTH xmlns=\"https://www.hamqth.com\"><search><callsign>EA8ZZ</callsign>"
                             "<nick>Pepe</nick><adr_city>Las Palmas</adr_city><adr_country>Spain</adr_country>"
                             "<grid>il28fc</grid></search></HamQTH>"};
            return {200, "<HamQTH><session><error>Callsign not found</error></session></HamQTH>"};
        });
        startProgram();
        // The lookup box is checked before the digital window opens, and the modem's audio runs
        // over the loopback channel air.
        Form1->DatosdeQRZcom1->setChecked(true);
        Form11->VARI->setAudioBackend(air.endpoint());
        Form1->ModosDigitalesClick();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the fixture goes first, then the secret
        // store and the CA variable.
        AppFixture::TearDown();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
    }
    // Feeds "CQ de <call>" one character at a time as received text, selects the last occurrence
    // of the call in the receive box, and double-clicks it, which starts a lookup.
    void takeCall(const QString &call)
    {
        for (const QChar c : "CQ de " + call + "\r")
            Form11->VARIRxChar(0, QString(c));
        QTextCursor c(Form11->RichEdit1->document());
        const int pos = Form11->RichEdit1->toPlainText().lastIndexOf(call);
        c.setPosition(pos);
        c.setPosition(pos + int(call.size()), QTextCursor::KeepAnchor);
        Form11->RichEdit1->setTextCursor(c);
        Form11->RichEdit1DblClick();
    }

    HttpsStandIn service;
    kjz::modem::LoopbackChannel air;
};

TEST_F(DigitalLookupWindowTest, ACallTakenFromTheTextFillsTheContactFromTheCallbook)
{
    takeCall("EA8ZZ");
    // The reply arrives asynchronously, so the test waits up to 15 s for the country field before
    // checking the other fields.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form11->Edit6->text().isEmpty(); }, 15000));
    EXPECT_EQ(Form11->Edit3->text(), "PEPE");
    EXPECT_EQ(Form11->Edit4->text(), "IL28FC");
    EXPECT_EQ(Form11->Edit5->text(), "LAS PALMAS");
    EXPECT_EQ(Form11->Edit6->text(), "SPAIN");
}

TEST_F(DigitalLookupWindowTest, AHitTakenFromTheScannerListFillsTheContactFromTheCallbook)
{
    Form11->Memo4->setPlainText("14:05 | EA8ZZ | 1230 Hz | VARI2");
    Form11->Memo4->show();
    const QRect line = Form11->Memo4->cursorRect(QTextCursor(Form11->Memo4->document()->firstBlock()));
    // The click lands near the start of the line, on the time, yet the call is taken from the
    // line's second field.
    QTest::mouseDClick(Form11->Memo4->viewport(), Qt::LeftButton, {}, line.center() + QPoint(20, 0));
    EXPECT_EQ(Form11->Edit2->text(), "EA8ZZ");
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form11->Edit6->text().isEmpty(); }, 15000));
    EXPECT_EQ(Form11->Edit3->text(), "PEPE");
    EXPECT_EQ(Form11->Edit4->text(), "IL28FC");
}

TEST_F(DigitalLookupWindowTest, AContactClearedBeforeTheReplyStaysEmpty)
{
    takeCall("EA8ZZ");
    // The contact is cleared while the reply may still be pending. The wait gives the reply time
    // to arrive, and it must not refill the fields.
    Form11->SpeedButton3Click();
    QTest::qWait(1500);
    EXPECT_EQ(Form11->Edit3->text(), "");
    EXPECT_EQ(Form11->Edit6->text(), "");
}

} // namespace
