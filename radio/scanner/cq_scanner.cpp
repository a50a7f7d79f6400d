#include "radio/scanner/cq_scanner.h"

#include "radio/scanner/skirts.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxSkips = 200;
constexpr int kBufferChars = 200;
constexpr int kAfcLockMs = 2000;
constexpr int kWindow = 10;
constexpr int kContestWindow = 16;
// Symbols summed before the tone group is looked for: about two each of
// MFSK16's sixteen tones, so a busy group shows both its ends. As many from
// before the stop are summed with them: the sweep may have met an over's
// last moment.
constexpr int kCentreSymbols = 32;
// A group standing less than this above the noise (`GroupFound::level`)
// shows its ends only roughly: the spectrum is summed up to as long again,
// until it stands clear.
constexpr double kClearLevel = 1;
// A few seconds of text may leave a group's end tones unused, its middle
// found a tone or more aside, beyond the modem's tracking near the noise:
// there, while the group spans a tone less than its width, the spectrum is
// summed on, up to a whole CQ's length (clear of the noise a short over
// would be half gone by then).
constexpr int kWholeGroupSymbols = 4 * kCentreSymbols;
// The sweep may meet an over at its very end: the hold reads again from this
// long before it stopped (a CQ of a dozen seconds, with its start).
constexpr int kOverMs = 16000;

bool callChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/';
}

bool callLike(const QString &token)
{
    if (token.size() < 3)
        return false;
    bool digit = false;
    for (QChar c : token) {
        if (!callChar(c))
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

bool inRange(const TScannerCtx &s, int hz)
{
    return hz >= s.MinHz && hz <= s.MaxHz;
}

// On a quiet air a band gathers enough of a strong station's skirts to pass
// the stop test far from it, where nothing can be read.
bool onSkirts(const ScannerModem &modem)
{
    const double half = modem.halfBandwidth();
    const int hz = modem.wRxCarrier();
    return onSkirtsOfStronger(modem.spectrumDb(), modem.spectrumBinHz(), hz - half, hz + half);
}

// The same of a group found in the summed spectrum (linear power).
bool onSkirts(const std::vector<double> &power, double binHz, double centreHz, double halfHz)
{
    std::vector<float> db(power.size());
    for (size_t k = 0; k < power.size(); ++k)
        db[k] = float(10 * std::log10(std::max(power[k], 1e-30)));
    return onSkirtsOfStronger(db, binHz, centreHz - halfHz, centreHz + halfHz);
}

} // namespace

TCqScanner::TCqScanner() : clock_([] { return QDateTime::currentDateTimeUtc(); })
{
    Scanner2.Id = 2;
    Scanner2.MinHz = 0;
    Scanner2.MaxHz = 1499;
    Scanner3.Id = 3;
    Scanner3.MinHz = 1500;
    Scanner3.MaxHz = 3000;
}

void TCqScanner::ScannerInit(ScannerModem &vari2, ScannerModem &vari3)
{
    for (auto [s, m] : {std::pair{&Scanner2, &vari2}, std::pair{&Scanner3, &vari3}}) {
        s->CurHz = s->MinHz;
        s->State = ssScanning;
        s->Buffer.clear();
        s->DwellCount = 0;
        s->Direction = 1;
        s->PassHz = 0;
        s->Centring = false;
        m->listen();
        m->set_wRxCarrier(s->CurHz);
    }
}

void TCqScanner::tick(bool mainTransmitting, ScannerModem &vari2, ScannerModem &vari3)
{
    if (mainTransmitting)
        return;
    ScannerStep(Scanner2, vari2);
    ScannerStep(Scanner3, vari3);
}

void TCqScanner::boundedMove(TScannerCtx &s, int from) const
{
    int hz = from + s.Direction * FScanStepHz;
    if (hz >= s.MaxHz) {
        hz = s.MaxHz;
        s.Direction = -1;
    } else if (hz <= s.MinHz) {
        hz = s.MinHz;
        s.Direction = 1;
    }
    s.CurHz = hz;
}

void TCqScanner::resume(TScannerCtx &s, int from) const
{
    s.State = ssScanning;
    s.Buffer.clear();
    s.DwellCount = 0;
    s.Centring = false;
    boundedMove(s, from);
}

void TCqScanner::takeModemFrequency(TScannerCtx &s, const ScannerModem &modem)
{
    const int hz = modem.wRxCarrier();
    if (hz > 0) {
        s.CurHz = std::clamp(hz, s.MinHz, s.MaxHz);
        s.FreezeHz = s.CurHz;
    }
}

void TCqScanner::enterHold(TScannerCtx &s, ScannerModem &modem)
{
    if (s.State == ssHold)
        return;
    s.State = ssHold;
    s.CurHz = modem.wRxCarrier();
    s.FreezeHz = s.CurHz;
    s.AfcLocked = false;
    s.Buffer.clear();
    takeModemFrequency(s, modem);
    s.HoldStart = now();
    s.SeenCQ = false;
    s.Centring = modem.toneGroup().tones > 0;
    s.CentreStage = 0;
    modem.set_bAFC(true);
}

// Returns true while the hold's first symbols are still being summed, or when
// the group found is not this scanner's to read.
bool TCqScanner::centreOnGroup(TScannerCtx &s, ScannerModem &modem)
{
    const ToneGroup group = modem.toneGroup();
    if (group.tones <= 0) {
        // The mode was changed meanwhile: the hold goes on as in the others.
        s.Centring = false;
        return false;
    }
    const qint64 held = s.HoldStart.msecsTo(now());
    const double summed = held * group.baud / 1000;
    // The spectrum is looked at once 32, 64 and 128 symbols are summed.
    const int stage = summed >= kWholeGroupSymbols      ? 3
                      : summed >= 2 * kCentreSymbols ? 2
                      : summed >= kCentreSymbols     ? 1
                                                     : 0;
    if (stage == s.CentreStage)
        return true;
    s.CentreStage = stage;
    const int stop = modem.wRxCarrier();
    // The band reaches a group whose carrier lies this far off.
    const double reach = modem.halfBandwidth() + group.widthHz() / 2;
    // A strong station's skirts stop the sweep up to a group's width further.
    const double look = reach + group.widthHz();
    const std::vector<double> power = modem.heardPower(int(held + 2 * kCentreSymbols * 1000 / group.baud));
    auto centre = toneGroupCentre(power, modem.spectrumBinHz(), group, stop - look, stop + look);
    if (centre && onSkirts(power, modem.spectrumBinHz(), centre->centreHz, group.widthHz() / 2))
        centre.reset();
    if ((!centre || centre->level < kClearLevel) && stage < 2)
        return true;
    if (centre && centre->level < kClearLevel && centre->spanHz < group.widthHz() - group.spacingHz && stage < 3)
        return true;
    s.Centring = false;
    if (!centre) {
        // Nothing to hold on: noise or skirts stopped the sweep. As a hold
        // that read nothing, its place is not looked at again soon.
        MarkFreqIgnored(s.FreezeHz, FIgnoreFreqSeconds);
        resume(s, s.FreezeHz);
        return true;
    }
    const int hz = int(std::lround(centre->centreHz));
    // The centre is found within a tone or so: a group that close to a bucket
    // listed a moment ago is the station listed there.
    const int tone = int(std::ceil(group.baud));
    if (inRange(s, hz) && !IsFreqIgnored(hz - tone) && !IsFreqIgnored(hz) && !IsFreqIgnored(hz + tone)) {
        modem.set_wRxCarrier(hz);
        modem.reread(int(kOverMs + held));
        return false;
    }
    // The other scanner's station, or one listed a moment ago: the sweep goes
    // on without stopping until its band has left the group, and at least a
    // group's width on (beyond, the skirts of a strong one may stop it again).
    const double pass = std::max(s.Direction * (hz - stop) + reach, group.widthHz());
    resume(s, stop);
    s.PassHz = int(std::lround(pass));
    return true;
}

void TCqScanner::ScannerStep(TScannerCtx &s, ScannerModem &modem)
{
    if (s.State == ssScanning) {
        ++s.DwellCount;
        if (FScanDwellTicks < 2 || s.DwellCount >= FScanDwellTicks) {
            s.DwellCount = 0;
            boundedMove(s, s.CurHz);
        }
        modem.set_wRxCarrier(s.CurHz);
        if (s.PassHz > 0) {
            s.PassHz -= FScanStepHz;
            return;
        }
        if (IsFreqIgnored(s.CurHz)) {
            for (int i = 0; i < kMaxSkips && IsFreqIgnored(s.CurHz); ++i)
                boundedMove(s, s.CurHz);
            modem.set_wRxCarrier(s.CurHz);
            return;
        }
        if (modem.readingsSettled() && scannerSnrDb(modem.wSN()) >= FSnrThresholdDb && !onSkirts(modem))
            enterHold(s, modem);
        return;
    }
    if (s.Centring && centreOnGroup(s, modem))
        return;
    const int followed = modem.wRxCarrier();
    if (!inRange(s, followed) || IsFreqIgnored(followed)) {
        // The AFC has followed the signal beyond the range, where the other
        // scanner lists it at its own frequency, or onto a station listed a
        // moment ago: this one sweeps on past it.
        resume(s, std::clamp(followed, s.MinHz, s.MaxHz));
        s.PassHz = FFreqBucketHz;
        return;
    }
    // Until a character is read, the hold shows where the modem's carrier went.
    if (s.Buffer.isEmpty())
        s.CurHz = followed;
    const qint64 held = s.HoldStart.msecsTo(now());
    if (!s.AfcLocked && held >= kAfcLockMs) {
        takeModemFrequency(s, modem);
        s.AfcLocked = true;
    }
    if (FMaxHoldSeconds > 0 && held >= qint64(FMaxHoldSeconds) * 1000) {
        // A station is listed where it was read, not wherever the AFC went
        // after it had stopped.
        if (s.Buffer.isEmpty())
            takeModemFrequency(s, modem);
        if (s.SeenCQ) {
            const QString call = ExtractCQCallsign(s.Buffer);
            if (!call.isEmpty() && onHit_)
                onHit_(call, s.FreezeHz, s.Id);
        }
        // Nothing read counts too: the signal is not worth another 30 seconds soon.
        MarkFreqIgnored(s.FreezeHz, FIgnoreFreqSeconds);
        resume(s, s.FreezeHz);
    }
}

void TCqScanner::ScannerRxChar(TScannerCtx &s, ScannerModem &modem, int nIndex, const QString &strChar)
{
    if (nIndex != 0)
        return;
    QString c = strChar.toUpper();
    // A line break parts words as a blank does: dropped, it glued the end of
    // one over to the start of the next ("KCQ").
    if (c == u"\r" || c == u"\t")
        c = QStringLiteral(" ");
    // While centring the modem reads beside the station, and all of it is read
    // again from there.
    if (c.isEmpty() || c == u"\n" || c == u"\b" || s.State != ssHold || s.Centring || !inRange(s, modem.wRxCarrier()))
        return;
    // The buffer keeps call characters and blanks only.
    if (!std::all_of(c.begin(), c.end(), [](QChar ch) { return ch == u' ' || callChar(ch); }))
        return;
    takeModemFrequency(s, modem);
    s.AfcLocked = true;
    s.Buffer += c;
    if (s.Buffer.size() > kBufferChars)
        s.Buffer = s.Buffer.right(kBufferChars);
    if (s.Buffer.contains(u"CQ"))
        s.SeenCQ = true;
}

int TCqScanner::FreqBucket(int hz) const
{
    return FFreqBucketHz > 0 ? hz / FFreqBucketHz * FFreqBucketHz : hz;
}

bool TCqScanner::IsFreqIgnored(int hz) const
{
    const auto it = FLastFreqHit.constFind(FreqBucket(hz));
    return it != FLastFreqHit.constEnd() && *it > now();
}

void TCqScanner::MarkFreqIgnored(int hz, int seconds)
{
    const QDateTime until = now().addSecs(seconds);
    QDateTime &slot = FLastFreqHit[FreqBucket(hz)];
    if (!slot.isValid() || slot < until)
        slot = until;
}

int scannerSnrDb(int wSN)
{
    const int v = static_cast<qint8>(wSN & 0xFF);
    return v >= 0 && v <= 37 ? v - 26 : v;
}

QString ExtractCQCallsign(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[\\r\\n\\t ]+"));
    const QString normal = text.toUpper().replace(blanks, QStringLiteral(" ")).trimmed();
    if (normal.isEmpty())
        return {};
    const QStringList t = normal.split(u' ');
    if (std::none_of(t.begin(), t.end(), [](const QString &w) { return w.startsWith(u"CQ"); }))
        return {};
    const bool contest = std::any_of(t.begin(), t.end(), [](const QString &w) { return w.contains(u"TEST"); });
    int best = -1, bestRun = 0;
    for (int k = 0; k < t.size(); ++k) {
        if (t[k] != u"CQ")
            continue;
        int run = 0;
        while (k + run < t.size() && t[k + run].startsWith(u"CQ"))
            ++run;
        if (run > bestRun) {
            best = k;
            bestRun = run;
        }
    }
    if (best < 0)
        return {};
    const int last = int(t.size()) - 1;
    const int a = best + bestRun;
    const int i = std::min(a + (contest ? kContestWindow : kWindow), last);
    for (int j = a; j <= std::min(i, last - 1); ++j)
        if (t[j] == u"DE" && callLike(t[j + 1]))
            return t[j + 1];
    if (i < a)
        return {};
    for (int j = i; j >= a; --j)
        if (callLike(t[j]))
            return t[j];
    return {};
}

QString scanHitLine(const QString &clock, const QString &call, int hz, int id)
{
    return clock + QString::asprintf(" | %s | %d Hz | VARI%d", call.toUtf8().constData(), hz, id);
}

std::optional<ScanHit> readScanHit(const QString &line)
{
    const QStringList parts = line.split(u'|');
    if (parts.size() < 3)
        return std::nullopt;
    QString hz = parts[2].trimmed();
    hz.remove(QStringLiteral("Hz"), Qt::CaseInsensitive);
    bool ok = false;
    const int value = hz.trimmed().toInt(&ok);
    return ScanHit{parts[1].trimmed(), ok ? value : 0};
}
