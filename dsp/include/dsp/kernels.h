// The DSP kernels: zero-crossing detector, hold envelope, phasor ramp,
// additive synthesiser and delay line.
//
// Every kernel is an opaque object reached through its handle. The create
// function returns the one owning handle; only the matching free function
// releases it. Process functions work in place on one block of samples.
// Passing a null handle to a free function, or a timeout of 0 to zerox_new,
// stops the program with a message on standard error.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZeroX ZeroX;
typedef struct Hold Hold;
typedef struct Phasor Phasor;
typedef struct Additive Additive;
typedef struct Delay Delay;

// Turns audio into a trigger stream: 0 on most samples, the magnitude of the
// finished half-wave's peak on a counted crossing, -1 after `timeout` samples
// without a trigger.
ZeroX* zerox_new(uint64_t timeout);
void zerox_free(ZeroX* zerox);
void zerox_process(ZeroX* zerox, float* samples, uint64_t count);
void zerox_set_skip(ZeroX* zerox, uint64_t skip);
void zerox_set_min_length(ZeroX* zerox, uint64_t min_length);

// Turns a trigger stream into the held, gated and boosted envelope.
Hold* hold_new(void);
void hold_free(Hold* hold);
void hold_process(Hold* hold, float* samples, uint64_t count);
void hold_set_gate(Hold* hold, float gate);
void hold_set_threshold(Hold* hold, float threshold);
void hold_set_boost(Hold* hold, float boost);
// Makes room for `periods` finished periods waiting to be output, so that
// hold_process never allocates while no more are pending. Fed the output of a
// zerox with timeout T in blocks of n samples, at most T + n - 1 are pending:
// a trigger comes at least every T samples and every period lasts at least
// one sample. The queue otherwise grows on demand. Allocates; stops the
// program when memory runs out.
void hold_reserve(Hold* hold, uint64_t periods);

// Turns a trigger stream into a phase ramp per period.
Phasor* phasor_new(void);
void phasor_free(Phasor* phasor);
void phasor_process(Phasor* phasor, float* samples, uint64_t count);
void phasor_set_duty_cycle(Phasor* phasor, float duty_cycle);
// As hold_reserve, for the lengths of the periods waiting for their ramp.
void phasor_reserve(Phasor* phasor, uint64_t periods);

// Turns a phase in [0, 1] into the sum of five harmonic sines.
Additive* additive_new(void);
void additive_free(Additive* additive);
void additive_process(Additive* additive, float* samples, uint64_t count);
// additive_process with each result multiplied by envelope[i] and stored in
// both samples[i] and copy[i]: the bits of the two steps, in one pass. The
// three blocks of count samples do not overlap.
void additive_process_enveloped(Additive* additive, float* samples, const float* envelope, float* copy, uint64_t count);
void additive_set_harmonic(Additive* additive, uint64_t index, float amplitude);

// Delays a signal by a fixed number of samples.
Delay* delay_new(uint64_t length);
void delay_free(Delay* delay);
void delay_process(Delay* delay, float* samples, uint64_t count);

#ifdef __cplusplus
}
#endif
