// The bridge scheduler's posting and draining, the channel record and a facade call, each
// against a plain hand-written baseline in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "device/ChannelAgentHost.h"
#include "device/ChannelUserInfo.h"
#include "device/DeviceTool.h"
#include "device/SdkScheduler.h"
#include "support/CountingNew.h"

namespace {

using Kalvora::SdkScheduler;

constexpr int kDrainEvery = 4096;

// ---- PostTask from host threads ----

void BM_PostTask(benchmark::State& state) {
    long n = 0;
    for (auto _ : state) {
        SdkScheduler::PostTask([&n] { ++n; });
        if (state.thread_index() == 0 && (++n & (kDrainEvery - 1)) == 0) SdkScheduler::StepForTest();
    }
    if (state.thread_index() == 0) SdkScheduler::StepForTest();
}
BENCHMARK(BM_PostTask)->Threads(1)->Threads(4)->UseRealTime();

std::mutex g_lock;
std::vector<std::function<void()>> g_posted;

void BM_LockedVectorPush(benchmark::State& state) {
    long n = 0;
    for (auto _ : state) {
        {
            std::lock_guard g(g_lock);
            g_posted.push_back([&n] { ++n; });
        }
        if (state.thread_index() == 0 && (++n & (kDrainEvery - 1)) == 0) {
            std::vector<std::function<void()>> run;
            {
                std::lock_guard g(g_lock);
                run.swap(g_posted);
            }
            for (auto& f : run)
                f();
        }
    }
    if (state.thread_index() == 0) {
        std::lock_guard g(g_lock);
        g_posted.clear();
    }
}
BENCHMARK(BM_LockedVectorPush)->Threads(1)->Threads(4)->UseRealTime();

// ---- a frame step draining N posted tasks ----

void BM_StepDrain(benchmark::State& state) {
    const auto count = state.range(0);
    long sum = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < count; ++i)
            SdkScheduler::PostTask([&sum] { ++sum; });
        SdkScheduler::StepForTest();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepDrain)->Arg(10)->Arg(1000)->Arg(100000);

void BM_PlainVectorDrain(benchmark::State& state) {
    const auto count = state.range(0);
    long sum = 0;
    std::vector<std::function<void()>> tasks;
    for (auto _ : state) {
        for (int64_t i = 0; i < count; ++i)
            tasks.push_back([&sum] { ++sum; });
        for (auto& t : tasks)
            t();
        tasks.clear();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVectorDrain)->Arg(10)->Arg(1000)->Arg(100000);

// ---- an idle frame step ----

void BM_IdleStep(benchmark::State& state) {
    SdkScheduler::StepForTest(); // warm: the lists have their capacity
    kalvora::bench::AllocationCounter allocs(state);
    for (auto _ : state)
        SdkScheduler::StepForTest();
}
BENCHMARK(BM_IdleStep);

void BM_BareLoop(benchmark::State& state) {
    int x = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(++x);
}
BENCHMARK(BM_BareLoop);

// ---- the channel record ----

Kalvora::ChannelUserInfo Record() {
    Kalvora::ChannelUserInfo u;
    u.ZoneID = 12;
    u.ZoneName = std::string("Dawn Coast");
    u.RoleID = 400123;
    u.RoleName = std::string("Kestrel");
    u.RoleLevel = 57;
    u.Currency = 120034;
    u.Diamond = 880;
    u.VIP = 6;
    u.GuildName = std::string("Lanterns");
    u.UserID = std::string("u-99182731");
    u.CreateTime = 1767000000000;
    u.ProductName = std::string("Gem pack");
    u.ProductDesc = std::string("600 gems");
    u.Ratio = std::string("10");
    u.paramStr = std::string("");
    return u;
}

void BM_GetJson(benchmark::State& state) {
    const auto u = Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(u.GetJson());
}
BENCHMARK(BM_GetJson);

// The same fields with one snprintf (no escaping).
void BM_SnprintfRecord(benchmark::State& state) {
    const auto u = Record();
    for (auto _ : state) {
        char buf[512];
        const int n = std::snprintf(
            buf, sizeof buf,
            "{\"ZoneID\": %d, \"ZoneName\": \"%s\", \"RoleID\": %d, \"RoleName\": \"%s\", \"RoleLevel\": %d, "
            "\"Currency\": %d, \"Diamond\": %d, \"VIP\": %d, \"GuildName\": \"%s\", \"UserID\": \"%s\", "
            "\"CreateTime\": \"%lld\",\"ProductName\": \"%s\", \"ProductDesc\": \"%s\", \"Ratio\": \"%s\", "
            "\"paramStr\": \"%s\"}",
            u.ZoneID, u.ZoneName->c_str(), u.RoleID, u.RoleName->c_str(), u.RoleLevel, u.Currency, u.Diamond,
            u.VIP, u.GuildName->c_str(), u.UserID->c_str(), static_cast<long long>(u.CreateTime),
            u.ProductName->c_str(), u.ProductDesc->c_str(), u.Ratio->c_str(), u.paramStr->c_str());
        benchmark::DoNotOptimize(std::string(buf, size_t(n)));
    }
}
BENCHMARK(BM_SnprintfRecord);

// ---- a facade call ----

void BM_FacadeCall(benchmark::State& state) {
    Kalvora::ChannelAgentHost::Install();
    long i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kalvora::DeviceTool::GetScreenBrightness());
        if ((++i & 1023) == 0) Kalvora::ChannelAgentHost::ClearJournal();
    }
    Kalvora::ChannelAgentHost::Uninstall();
}
BENCHMARK(BM_FacadeCall);

void BM_StandInDirect(benchmark::State& state) {
    Kalvora::ChannelAgentHost::Install();
    const auto cls = engine::JavaHost::FindClass(Kalvora::DeviceTool::kClassName);
    const auto& method = cls->staticMethods.at("getScreenBrightness");
    const engine::JavaArgs none;
    long i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(method(none).AsFloat());
        if ((++i & 1023) == 0) Kalvora::ChannelAgentHost::ClearJournal();
    }
    Kalvora::ChannelAgentHost::Uninstall();
}
BENCHMARK(BM_StandInDirect);

} // namespace
