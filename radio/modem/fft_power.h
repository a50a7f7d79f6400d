// Running power spectrum of the received audio, and the readings taken from it:
// signal-to-noise around the carrier and the signal's centre for the AFC.
#pragma once

#include <optional>
#include <vector>

struct fftwf_plan_s;

namespace kjz::modem {

class Spectrum
{
public:
    static constexpr int kSize = 2048; // 3.9 Hz bins at 8000 Hz
    static constexpr int kHop = 512;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum &) = delete;
    Spectrum &operator=(const Spectrum &) = delete;

    // Adds samples; returns how many new frames were computed.
    int feed(const float *x, int n);
    void reset();

    static double binHz() { return 8000.0 / kSize; }
    // Latest frame, dB, kSize / 2 bins from 0 Hz.
    const std::vector<float> &powerDb() const { return db_; }

    struct Reading
    {
        double snr2500Db;  // signal power against the noise in 2500 Hz
        double snrBaudDb;  // signal power against the noise in one baud of bandwidth
    };
    // halfWidth: occupied bandwidth either side of the carrier.
    Reading measure(double carrier, double halfWidth, double baud) const;
    // Power in the band in the latest frame against its running average, dB:
    // well below 0 once a signal has just ended.
    double latestAgainstAverageDb(double carrier, double halfWidth) const;

    // True when the band holds only the skirt of a stronger signal beside it:
    // the power just outside one of its edges stands well above the band's own.
    bool neighbourSkirt(double carrier, double halfWidth, double flankWidth) const;

    // Where a signal near the carrier really is, two ways for the AFC:
    // power-weighted centre over 1.5 x halfWidth either side (symmetric spectra);
    double centroid(double carrier, double halfWidth) const;
    // the centre of the strongest pair of tones `spacing` apart (FSK), within
    // range of the carrier; none unless both tones stand clearly above the noise.
    std::optional<double> tonePair(double carrier, double spacing, double range) const;

private:
    void frame();
    int toBin(double hz) const;
    float noiseFloor(double carrier, double halfWidth) const;
    double peakAt(int bin) const;
    double meanPower(double fromHz, double toHz) const;

    fftwf_plan_s *plan_;
    float *in_;
    void *out_;
    std::vector<float> window_;
    std::vector<float> fifo_;
    std::vector<float> avg_; // smoothed power per bin, one-sided, sums to signal power
    std::vector<float> last_; // power per bin of the latest frame
    std::vector<float> db_;
    float windowPower_ = 0;
};

} // namespace kjz::modem
