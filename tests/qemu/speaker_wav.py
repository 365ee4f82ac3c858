"""The PC speaker's tone in a WAV recording: where it sounds and at what frequency.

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


def frequency(samples, rate, first, last):
    """The tone's frequency from its sign changes (two a period), in Hz."""
    changes = [i for i in range(first + 1, last + 1) if (samples[i] < 0) != (samples[i - 1] < 0)]
    if len(changes) < 3:
        return None
    return (len(changes) - 1) / 2 / ((changes[-1] - changes[0]) / rate)


def analyse(path):
    """What the recording holds: lengths in seconds, the tone's median frequency."""
    samples, rate = left_channel(path)
    spans = tone_spans(samples, rate)
    if not spans:
        return {"duration": len(samples) / rate, "tones": 0}
    on = [(b - a + 1) / rate for a, b in spans]
    off = [(c - b - 1) / rate for (_, b), (c, _) in zip(spans, spans[1:])]
    freqs = [f for f in (frequency(samples, rate, a, b) for a, b in spans) if f is not None]
    return {
        "duration": len(samples) / rate,
        "tones": len(spans),
        "lead_in": spans[0][0] / rate,
        "trailing": (len(samples) - 1 - spans[-1][1]) / rate,
        "frequency": statistics.median(freqs) if freqs else None,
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
