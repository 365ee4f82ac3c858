#pragma once
#include <cstddef>

// The calls of the metrics HTTP module (kelvora-metrics-http.so), which the program
// loads only for a run that serves metrics: the HTTP library and what it needs are never
// bound by any other run. Plain C calls, so that the module and the program share no
// C++ library state.
extern "C" {

struct KelvoraMetricsHttp;

// Starts serving `contentType` text on `address`:`port`; null, with a one-line reason
// in `why` (at most `whyBytes` bytes with its terminating 0), when it cannot be bound.
using KelvoraMetricsHttpStart = KelvoraMetricsHttp* (*)(const char* address, int port,
                                                        const char* contentType, char* why,
                                                        size_t whyBytes);
// Makes `text` the one GET /metrics answers from now on (copied; allocates nothing once
// a text as long has been published).
using KelvoraMetricsHttpPublish = void (*)(KelvoraMetricsHttp* server, const char* text,
                                           size_t length);
// Stops serving and frees the server.
using KelvoraMetricsHttpStop = void (*)(KelvoraMetricsHttp* server);

}  // extern "C"

// The names the module exports them under.
inline constexpr const char* kMetricsHttpStartName = "kelvora_metrics_http_start";
inline constexpr const char* kMetricsHttpPublishName = "kelvora_metrics_http_publish";
inline constexpr const char* kMetricsHttpStopName = "kelvora_metrics_http_stop";
// The module's file name, beside the program or in its library directory.
inline constexpr const char* kMetricsHttpModuleName = "kelvora-metrics-http.so";
