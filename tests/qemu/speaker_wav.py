"""The PC speaker's tone in a WAV recording: where it sounds and at what frequency.
Usage: speaker_wav.py FILE.wav

A tone is a run of loud samples with no silence longer than a few milliseconds inside
it (a 1 kHz square wave never rests that long); between two tones the speaker is off.
"""

import statistics
import sys
import wave

LOUD = 0.05  # a sample is loud above this fraction of full scale
LONGEST_REST_S = 0.005  # a tone is never silent for longer inside


def left_channel(path):
    """The first channel's samples as floats in -1..1, and the sample rate."""
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: {8 * w.getsampwidth()}-bit samples, 16 expected")
        rate, channels = w.getframerate(), w.getnchannels()
        frames = w.readframes(w.getnframes())
    samples = memoryview(frames).cast("h")[::channels]
    return [x / 32768.0 for x in samples], rate


def tone_spans(samples, rate):
    """(first, last) sample index of every tone."""
    rest = int(LONGEST_REST_S * rate)
    spans, start, last_loud = [], None, None
    for i, x in enumerate(samples):
        if abs(x) < LOUD:
            continue
        if start is None:
            start = i
        elif i - last_loud > rest:
            spans.append((start, last_loud))
            start = i
        last_loud = i
    if start is not None:
        spans.append((start, last_loud))
    return spans


def half_periods(samples, first, last):
    """The whole half periods of a tone, between its first and last sign change: their
    count and the samples they span."""
    changes = [i for i in range(first + 1, last + 1) if (samples[i] < 0) != (samples[i - 1] < 0)]
    if len(changes) < 2:
        return 0, 0
    return len(changes) - 1, changes[-1] - changes[0]


def frequency(samples, rate, spans):
    """The frequency of all the tones together, in Hz: each tone's span is known to a
    sample, so the longer the tones the finer the figure."""
    halves = [half_periods(samples, a, b) for a, b in spans]
    count, length = sum(h for h, _ in halves), sum(n for _, n in halves)
    return count / 2 / (length / rate) if length else None


def analyse(path):
    """What the recording holds: lengths in seconds, the tones' frequency."""
    samples, rate = left_channel(path)
    spans = tone_spans(samples, rate)
    if not spans:
        return {"duration": len(samples) / rate, "tones": 0}
    on = [(b - a + 1) / rate for a, b in spans]
    off = [(c - b - 1) / rate for (_, b), (c, _) in zip(spans, spans[1:])]
    return {
        "duration": len(samples) / rate,
        "tones": len(spans),
        "lead_in": spans[0][0] / rate,
        "trailing": (len(samples) - 1 - spans[-1][1]) / rate,
        "frequency": frequency(samples, rate, spans),
        "on": on,
        "off": off,
    }


if __name__ == "__main__":
    result = analyse(sys.argv[1])
    for key, value in result.items():
        if isinstance(value, list):
            value = "median %.4f min %.4f max %.4f (%d)" % (
                statistics.median(value), min(value), max(value), len(value)) if value else "-"
        print(f"{key}: {value}")
