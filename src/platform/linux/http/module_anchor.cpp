// The module is the whole of the kelvora_metrics_http layer; this file gives the
// module target a source of its own.
