/*
 * Checks that RefList and RefMap keep their members alive by holding references, and give those
 * references up when a member is removed, replaced or cleared. Probes add to a counter when
 * destroyed, so a test sees exactly when the last reference goes. The tests hand a new probe to a
 * container and then release their own reference, which leaves the container as the only owner.
 * From then on a raw probe pointer is good only while some container still lists it.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/RefList.h"
#include "engine/core/RefMap.h"

namespace {

using engine::RefList;
using engine::RefMap;

struct Probe : engine::Counted {
    Probe(int id, int* deaths) : id(id), deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    int id;
    int* deaths;
};

// Makes an object whose only reference is the caller's; `drop` gives it up.
Probe* make(int id, int* deaths) {
    return new Probe(id, deaths);
}

std::vector<int> ids(const RefList<Probe>& list) {
    std::vector<int> out;
    for (Probe* p : list) out.push_back(p->id);
    return out;
}

TEST(RefList, MembersLiveWhileListedAndOrderOperationsHold) {
    int deaths = 0;
    RefList<Probe> list;
    Probe* a = make(1, &deaths);
    Probe* b = make(2, &deaths);
    Probe* c = make(3, &deaths);
    list.append(a);
    list.append(c);
    list.insert(1, b);
    a->release(), b->release(), c->release();  // the list holds the only references now
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.indexOf(b), 1);
    EXPECT_TRUE(list.contains(c));
    EXPECT_EQ(list.at(2), c);
    EXPECT_EQ(list.last(), c);

    list.swap(0, 2);
    EXPECT_EQ(ids(list), (std::vector<int>{3, 2, 1}));

    RefList<Probe> copy;
    copy.appendAll(list);
    // One reference from each list: appendAll shares the members and does not copy them.
    EXPECT_EQ(b->referenceCount(), 2);

    EXPECT_TRUE(list.remove(b));
    EXPECT_FALSE(list.remove(b));
    EXPECT_EQ(deaths, 0);  // the copy still holds it
    copy.clear();
    EXPECT_EQ(deaths, 1);
    // The list is now 3, 1, so this drops the last reference to probe 3.
    list.removeAt(0);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(ids(list), (std::vector<int>{1}));
    list.clear();
    EXPECT_EQ(deaths, 3);
}

TEST(RefList, BadIndicesAndNullsAreLoggedAndHarmless) {
    engine::resetLog();
    engine::setLogCapture(true);
    int deaths = 0;
    RefList<Probe> list;
    list.append(nullptr);
    list.insert(5, make(1, &deaths));  // past the end: appended
    // Gives up the creator's reference through the list, as the new probe was passed in without
    // being kept.
    list.at(0)->release();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(3), nullptr);
    list.removeAt(3);
    list.swap(0, 4);
    EXPECT_EQ(list.indexOf(nullptr), RefList<Probe>::npos);
    EXPECT_EQ(list.size(), 1u);
    // The null append, the insert past the end, at(3), removeAt(3) and the swap with index 4 each
    // log a line.
    EXPECT_GE(engine::countLogLines("RefList", "engine"), 5u);
    list.clear();
    EXPECT_EQ(deaths, 1);
    engine::resetLog();
    engine::setLogCapture(false);
}

TEST(RefMap, InsertingUnderATakenNameReleasesTheOldValue) {
    int deaths = 0;
    RefMap<Probe> map;
    Probe* first = make(1, &deaths);
    Probe* second = make(2, &deaths);
    map.insert("frame", first);
    first->release();
    map.insert("frame", second);
    second->release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(map.at("frame"), second);
    EXPECT_EQ(map.size(), 1u);

    // The same value again keeps it alive.
    map.insert("frame", second);
    // The map held the only reference, so releasing the old value before retaining the new one
    // would have destroyed the probe here.
    EXPECT_EQ(deaths, 1);

    EXPECT_EQ(map.at("missing"), nullptr);
    EXPECT_TRUE(map.remove("frame"));
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(map.contains("frame"));
}

}  // namespace
