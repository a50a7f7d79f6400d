#include "platform/paths.h"
#include "platform/secrets/keychain_secret_store.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_migration.h"
#include "platform/text_file.h"
#include "support/app_fixture.h"
#include "support/qt_printers.h"
#include "support/settle.h"

#include <QFile>
#include <QTest>
#include <optional>

namespace {

QString readNow(SecretStore &store, const QString &key)
{
    std::optional<QString> value;
    store.read(key, nullptr, [&](const QString &v) { value = v; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return value.has_value(); }, 5000));
    return value.value_or(QStringLiteral("<none>"));
}

class SecretMigrationTest : public HomeFixture
{
protected:
    QString ini() const { return homePath("config.ini"); }
    QByteArray iniBytes() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    MemorySecretStore store;
};

TEST_F(SecretMigrationTest, PasswordsLeaveTheFileOnceTheKeyringHoldsThem)
{
    writeConfig({"eQSLUser=EA8ZZ", "eQSLPass=a&b=c%", "Indicativo=EA8ZZ", "KJZPass=club pw", "Locator=IL18"});
    migrateSecrets(ini(), store);
    // Readable at once, before the keyring answered.
    EXPECT_EQ(readNow(store, "eQSLPass"), "a&b=c%");
    const QStringList left{"[section 1]", "eQSLUser=EA8ZZ", "Indicativo=EA8ZZ", "Locator=IL18"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return readLines(ini()) == left; }, 5000));
    EXPECT_EQ(readLines(ini()), left);
    EXPECT_EQ(store.kept().value("eQSLPass"), "a&b=c%");
    EXPECT_EQ(store.kept().value("KJZPass"), "club pw");
    EXPECT_EQ(store.kept().size(), 2);
}

TEST_F(SecretMigrationTest, RefusedWriteLeavesTheFileAsItWasAndTheValueInMemory)
{
    writeConfig({"eQSLUser=EA8ZZ", "eQSLPass=secret1", "DXClusterPass=secret2"});
    const QByteArray before = iniBytes();
    store.setMode(MemorySecretStore::Mode::RefusingWrites);
    int notices = 0;
    store.setNoKeyringNotice([&] { ++notices; });
    migrateSecrets(ini(), store);
    settle(); // the keyring's refusals answered
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(readNow(store, "DXClusterPass"), "secret2");
    EXPECT_TRUE(store.kept().isEmpty());
    EXPECT_EQ(notices, 0);
}

TEST_F(SecretMigrationTest, MissingKeyringIsToldOnceAndPasswordsStayInMemory)
{
    writeConfig({"eQSLPass=one", "PasswordSMTP=two"});
    store.setMode(MemorySecretStore::Mode::Missing);
    int notices = 0;
    store.setNoKeyringNotice([&] { ++notices; });
    migrateSecrets(ini(), store);
    store.write("CallbookPass", "three", nullptr, {});
    EXPECT_EQ(readNow(store, "CallbookPass"), "three");
    EXPECT_EQ(readNow(store, "KJZPass"), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices > 0; }, 5000));
    settle();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(readNow(store, "PasswordSMTP"), "two");
    EXPECT_EQ(readLines(ini()), (QStringList{"[section 1]", "eQSLPass=one", "PasswordSMTP=two"}));
}

TEST_F(SecretMigrationTest, WithoutAKeyringASavedPasswordDropsTheStaleClearTextOne)
{
    writeConfig({"eQSLUser=EA8ZZ", "eQSLPass=vieja", "DXClusterPass=igual", "KJZPass=club"});
    store.setMode(MemorySecretStore::Mode::Missing);
    migrateSecrets(ini(), store);
    settle(); // the keyring found missing
    store.write("eQSLPass", "nueva", nullptr, {});
    store.write("DXClusterPass", "igual", nullptr, {}); // saved again unchanged: still the one to survive
    store.remove("KJZPass", nullptr, {});
    EXPECT_EQ(readNow(store, "eQSLPass"), "nueva");
    EXPECT_EQ(readLines(ini()), (QStringList{"[section 1]", "eQSLUser=EA8ZZ", "DXClusterPass=igual"}));

    // The next start: the old password does not come back in place of the new one.
    MemorySecretStore again;
    again.setMode(MemorySecretStore::Mode::Missing);
    migrateSecrets(ini(), again);
    EXPECT_EQ(readNow(again, "eQSLPass"), "");
    EXPECT_EQ(readNow(again, "DXClusterPass"), "igual");
    EXPECT_EQ(readNow(again, "KJZPass"), "");
}

TEST_F(SecretMigrationTest, OnceTheKeyringIsFoundMissingItIsNotAskedAgainThisSession)
{
    store.setMode(MemorySecretStore::Mode::Missing);
    int notices = 0;
    store.setNoKeyringNotice([&] { ++notices; });
    EXPECT_EQ(readNow(store, "eQSLPass"), "");
    const int asked = store.requests();
    EXPECT_EQ(asked, 1);
    std::optional<bool> kept;
    store.write("eQSLPass", "tecleada", nullptr, [&](bool k) { kept = k; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 5000));
    EXPECT_FALSE(*kept);
    EXPECT_EQ(readNow(store, "eQSLPass"), "tecleada");
    EXPECT_EQ(readNow(store, "CallbookPass"), "");
    store.remove("KJZPass", nullptr, {});
    settle();
    EXPECT_EQ(store.requests(), asked);
    EXPECT_EQ(notices, 1);
}

TEST_F(SecretMigrationTest, RemovedPasswordIsGoneAndAnswersAfterTheOwnerIsGoneAreDropped)
{
    store.write("KJZPass", "x", nullptr, {});
    bool removed = false;
    store.remove("KJZPass", nullptr, [&](bool ok) { removed = ok; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return removed; }, 2000));
    EXPECT_EQ(readNow(store, "KJZPass"), "");

    bool answered = false;
    {
        QObject owner;
        store.read("KJZPass", &owner, [&](const QString &) { answered = true; });
    }
    settle();
    EXPECT_FALSE(answered);
}

// Runs only inside tests/support/with_keyring.sh, which starts a throw-away
// Secret Service on a private session bus.
TEST(RealKeyring, KeepsAndRemovesPasswords)
{
    if (qEnvironmentVariableIsEmpty("KJZ_REAL_KEYRING"))
        GTEST_SKIP() << "needs a Secret Service (with_keyring.sh)";
    int notices = 0;
    {
        KeychainSecretStore store;
        store.setNoKeyringNotice([&] { ++notices; });
        std::optional<bool> kept;
        store.write("eQSLPass", "p&ss+w/rd=%", nullptr, [&](bool k) { kept = k; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 20000));
        EXPECT_TRUE(*kept);
    }
    {
        // A fresh store reads from the keyring, not from memory.
        KeychainSecretStore store;
        EXPECT_EQ(readNow(store, "eQSLPass"), "p&ss+w/rd=%");
        std::optional<bool> removed;
        store.remove("eQSLPass", nullptr, [&](bool r) { removed = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return removed.has_value(); }, 20000));
        EXPECT_TRUE(*removed);
    }
    KeychainSecretStore fresh;
    EXPECT_EQ(readNow(fresh, "eQSLPass"), "");
    EXPECT_EQ(notices, 0);
}

} // namespace
