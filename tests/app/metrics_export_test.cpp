#include "app/metrics_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/once_command.h"
#include "support/allocation_counter.h"
#include "support/exposition.h"
#include "support/http_client.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// The monitor's side of the endpoint: after the first text, an evaluation formats and
// publishes without allocating, and what it published is what a scrape gets.
TEST(MetricsExport, AnEvaluationAllocatesNothingOnceTheFirstTextWasPublished) {
    Options o;
    o.metricsAddress = "127.0.0.1";
    o.metricsPort = test::FreeLoopbackPort();
    MetricsExport metrics;
    ASSERT_TRUE(metrics.Start(o));
    test::SimSystem s("alarm-demo");
    std::FILE* null = std::fopen("/dev/null", "w");
    ASSERT_EQ(RunOnceCommand(*s, true, null), 0);
    std::fclose(null);
    metrics.Evaluated(*s, true);
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        metrics.Evaluated(*s, true);
        metrics.Evaluated(*s, false);  // the property sheet's evaluation counts no cycle
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    const test::HttpResponse r = test::HttpGet(o.metricsPort, "/metrics");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(test::Samples(r.body).at("kelvora_cycles_total"), "2") << r.body;
}

}  // namespace
}  // namespace kelvora
