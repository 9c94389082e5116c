#include "core/parser.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/molecule.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::molecule_ptr;

molecule_ptr parse(const std::string &smiles) { return test_support::parse_expecting_success(smiles); }

std::string repeat(const std::string &text, int count) {
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// "C" with n branches "(C)" and then a chain carbon: the first atom gets n + 1 neighbours.
std::string star(int branches) { return "C" + repeat("(C)", branches) + "C"; }

std::vector<int32_t> smiles_order(const molecule_t *mol, int atom) {
    const atom_t &a = mol->atoms[atom];
    return std::vector<int32_t>(a.smiles_order, a.smiles_order + a.smiles_order_count);
}

// ---------------------------------------------------------------------------
// Texts that look odd but are accepted.

struct accepted_case {
    std::string smiles;
    int atoms;
    int bonds;
    int rings;
    int components;
};

TEST(Parser, AcceptsOddButValidTexts) {
    const std::vector<accepted_case> cases = {
        {"", 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0},
        {"..", 0, 0, 0, 0},
        {"C=", 1, 0, 0, 1},           // dangling bond symbol dropped
        {"C=.C", 2, 0, 0, 2},         // a dot drops the pending bond
        {"C-=N", 2, 1, 0, 1},         // the later symbol wins
        {"C1C1", 2, 1, 0, 1},         // closure onto a bonded atom retypes the bond
        {"(C)", 1, 0, 0, 1},          // branch opened with no current atom
        {"C1.N1", 2, 1, 0, 1},        // ring closed across a dot
        {"C1NC1C1NC1", 6, 7, 2, 1},   // ring numbers are free again once closed
        {"C%12CC%12", 3, 3, 1, 1},
        {"N C", 2, 1, 0, 1},          // blanks between tokens mean nothing
        {star(9), 11, 10, 0, 1},      // ten neighbours is the limit, not past it
        {"C1" + repeat("(C)", 9) + "C1", 11, 10, 0, 1},  // closing onto a listed neighbour adds none
    };
    for (const accepted_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(mol->atom_count, c.atoms);
        EXPECT_EQ(mol->bond_count, c.bonds);
        EXPECT_EQ(mol->ring_count, c.rings);
        EXPECT_EQ(mol->component_count, c.components);
        ASSERT_NE(mol->input_smiles, nullptr);
        EXPECT_EQ(std::string(mol->input_smiles), c.smiles);
        EXPECT_EQ(mol->canon_order, nullptr);
        if (c.atoms > 0) {
            EXPECT_NE(mol->component_ids, nullptr);
        }
        char validate_msg[64] = "untouched";
        EXPECT_EQ(smiles_validate(c.smiles.c_str(), validate_msg, sizeof validate_msg), ZARET_OK);
        EXPECT_STREQ(validate_msg, "untouched");
    }
}

TEST(Parser, PendingBondAndRetypes) {
    molecule_ptr mol = parse("C-=N");
    EXPECT_EQ(mol->bonds[0].type, BOND_DOUBLE);
    mol = parse("C1C1");
    EXPECT_EQ(mol->bonds[0].type, BOND_SINGLE);
    EXPECT_EQ(mol->bonds[0].in_ring, 0);  // ring perception finds no cycle
    mol = parse("C=(O)C");                // a symbol before "(" still waits for the next atom
    EXPECT_EQ(mol->bonds[0].type, BOND_DOUBLE);
    EXPECT_EQ(mol->bonds[1].type, BOND_SINGLE);
    mol = parse("C(=O)C");                // ")" drops nothing that was used; the chain bond is plain
    EXPECT_EQ(mol->bonds[0].type, BOND_DOUBLE);
    EXPECT_EQ(mol->bonds[1].type, BOND_SINGLE);
}

// ---------------------------------------------------------------------------
// Every failure: internal status, message, and smiles_validate's -4.

struct failure_case {
    std::string smiles;
    int status;
    std::string message;
};

TEST(Parser, FailuresGiveTheirStatusAndMessage) {
    const std::string too_deep = "C" + repeat("(", PARSER_MAX_BRANCH_DEPTH + 1);
    // Closing atom 11 and opening atom 0 both list ten neighbours.
    const std::string both_full = "C1" + repeat("(C)", 9) + "CC" + repeat("(C)", 9) + "1";
    const std::vector<failure_case> cases = {
        {"C(C", ZARET_ERROR_PARSE, "Unclosed branch"},
        {"C)", ZARET_ERROR_PARSE, "Unmatched branch close"},
        {"C1NC", ZARET_ERROR_RING_CLOSURE, "Unclosed ring 1"},
        {"C2NC1", ZARET_ERROR_RING_CLOSURE, "Unclosed ring 1"},   // the lowest open number
        {"C1(C", ZARET_ERROR_RING_CLOSURE, "Unclosed ring 1"},    // an open ring is told before a branch
        {"C%42CC", ZARET_ERROR_RING_CLOSURE, "Unclosed ring 42"},
        {"1C", ZARET_ERROR_RING_CLOSURE, "Ring closure without atom"},
        {"C.1C", ZARET_ERROR_RING_CLOSURE, "Ring closure without atom"},
        {"C11", ZARET_ERROR_MEMORY, "Failed to add ring bond"},   // a bond needs two atoms
        {too_deep, ZARET_ERROR_PARSE, "Branch depth too deep"},
        {"cl", ZARET_ERROR_INVALID_SMILES, "Unexpected character 'l' at position 1"},
        {"C%5", ZARET_ERROR_INVALID_SMILES, "Expected two digits after '%' at position 2"},
        {"[C", ZARET_ERROR_INVALID_SMILES, "Expected ']' at position 2, got '"},
        // An eleventh neighbour would not be listed and so would vanish from every walk.
        {star(10), ZARET_ERROR_INVALID_SMILES, "Too many bonds on atom 0"},
        {"CC" + repeat("(C)", 9) + "C", ZARET_ERROR_INVALID_SMILES, "Too many bonds on atom 1"},
        {"C1" + repeat("(C)", 10) + "CC1", ZARET_ERROR_INVALID_SMILES, "Too many bonds on atom 0"},
        {both_full, ZARET_ERROR_INVALID_SMILES, "Too many bonds on atom 11"},
    };
    for (const failure_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        parser_state state;
        molecule_ptr scratch_mol(molecule_new(0, 0));
        ASSERT_NE(scratch_mol, nullptr);
        EXPECT_EQ(parse_smiles_tokens(&state, c.smiles.c_str(), scratch_mol.get()), c.status);
        EXPECT_EQ(std::string(state.error), c.message);

        char msg[256] = "";
        EXPECT_EQ(smiles_to_molecule(c.smiles.c_str(), msg, sizeof msg), nullptr);
        EXPECT_EQ(std::string(msg), c.message);

        char validate_msg[256] = "";
        EXPECT_EQ(smiles_validate(c.smiles.c_str(), validate_msg, sizeof validate_msg),
                  ZARET_ERROR_INVALID_SMILES);
        EXPECT_EQ(std::string(validate_msg), c.message);
    }
}

TEST(Parser, NullArguments) {
    char msg[64] = "";
    EXPECT_EQ(smiles_to_molecule(nullptr, msg, sizeof msg), nullptr);
    EXPECT_STREQ(msg, "NULL SMILES input");
    std::strcpy(msg, "");
    EXPECT_EQ(smiles_validate(nullptr, msg, sizeof msg), ZARET_ERROR_INVALID_SMILES);
    EXPECT_STREQ(msg, "NULL SMILES input");

    parser_state state;
    molecule_ptr mol(molecule_new(0, 0));
    EXPECT_EQ(parse_smiles_tokens(nullptr, "C", mol.get()), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(parse_smiles_tokens(&state, nullptr, mol.get()), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(parse_smiles_tokens(&state, "C", nullptr), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(parser_reset(nullptr), ZARET_ERROR_INVALID_INPUT);
}

TEST(Parser, ResetEmptiesTheRecord) {
    parser_state state;
    std::memset(&state, 0x5a, sizeof state);
    ASSERT_EQ(parser_reset(&state), ZARET_OK);
    EXPECT_EQ(state.branch_depth, 0);
    EXPECT_EQ(state.current_atom, -1);
    EXPECT_EQ(state.has_pending_bond, 0);
    EXPECT_EQ(state.error[0], '\0');
    EXPECT_EQ(state.input.message[0], '\0');
    for (const parser_ring_entry &entry : state.rings) {
        EXPECT_EQ(entry.open, 0);
        EXPECT_EQ(entry.atom, -1);
        EXPECT_EQ(entry.has_bond_type, 0);
        EXPECT_EQ(entry.direction, 0);
    }
}

// ---------------------------------------------------------------------------
// The caller's message buffer.

TEST(Parser, MessageBufferIsCutToItsSize) {
    char msg[16];
    std::memset(msg, 'x', sizeof msg);
    EXPECT_EQ(smiles_to_molecule("C1NC", msg, 8), nullptr);
    EXPECT_STREQ(msg, "Unclose");  // 7 characters and the NUL
    EXPECT_EQ(msg[8], 'x');

    std::memset(msg, 'x', sizeof msg);
    EXPECT_EQ(smiles_to_molecule("C1NC", msg, 1), nullptr);
    EXPECT_EQ(msg[0], '\0');
    EXPECT_EQ(msg[1], 'x');

    std::memset(msg, 'x', sizeof msg);
    EXPECT_EQ(smiles_to_molecule("C1NC", msg, 0), nullptr);  // size 0: nothing written
    EXPECT_EQ(msg[0], 'x');
    EXPECT_EQ(smiles_to_molecule("C1NC", nullptr, 8), nullptr);
    EXPECT_EQ(smiles_validate("C1NC", nullptr, 0), ZARET_ERROR_INVALID_SMILES);

    std::memset(msg, 'x', sizeof msg);
    molecule_ptr mol(smiles_to_molecule("CCO", msg, sizeof msg));  // success leaves it alone
    EXPECT_NE(mol, nullptr);
    EXPECT_EQ(msg[0], 'x');
}

// ---------------------------------------------------------------------------
// Bonds: ring-closure types, atom order of ring bonds, direction marks.

struct bond_case {
    std::string smiles;
    int bond;
    int atom_a;
    int atom_b;
    int type;
    int direction;
    int direction_atom;
};

TEST(Parser, RingClosureAndDirectionalBonds) {
    const std::vector<bond_case> cases = {
        {"C1CO1", 2, 2, 0, BOND_SINGLE, 0, -1},     // atom_a is the closing atom
        {"C=1CO1", 2, 2, 0, BOND_DOUBLE, 0, -1},    // symbol at the opening digit
        {"C1CO=1", 2, 2, 0, BOND_DOUBLE, 0, -1},    // symbol at the closing digit
        {"C=1CO-1", 2, 2, 0, BOND_SINGLE, 0, -1},   // the closing symbol wins
        {"c1ccccc1", 5, 5, 0, BOND_AROMATIC, 0, -1},
        {"F/C=C/F", 0, 0, 1, BOND_UP, BOND_UP, 0},
        {"F/C=C/F", 2, 2, 3, BOND_UP, BOND_UP, 2},
        {"F/C=C\\F", 2, 2, 3, BOND_DOWN, BOND_DOWN, 2},
        {"C/1CC1", 2, 2, 0, BOND_UP, BOND_UP, 0},        // mark at the opening digit: from the opener
        {"C1CC/1", 2, 2, 0, BOND_UP, BOND_UP, 2},        // mark at the closing digit: from the closer
        {"C/1CC\\1", 2, 2, 0, BOND_DOWN, BOND_UP, 0},    // type from the closer, mark from the opener
        {"C=1CC/1", 2, 2, 0, BOND_UP, BOND_UP, 2},
    };
    for (const bond_case &c : cases) {
        SCOPED_TRACE(c.smiles + " bond " + std::to_string(c.bond));
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_LT(c.bond, mol->bond_count);
        const bond_t &bond = mol->bonds[c.bond];
        EXPECT_EQ(bond.atom_a, c.atom_a);
        EXPECT_EQ(bond.atom_b, c.atom_b);
        EXPECT_EQ(bond.type, c.type);
        EXPECT_EQ(bond.direction, c.direction);
        EXPECT_EQ(bond.direction_atom, c.direction_atom);
    }
}

TEST(Parser, BondCreatedAromaticOnlyBetweenAromaticAtoms) {
    molecule_ptr mol = parse("c1ncncn1");
    for (int b = 0; b < mol->bond_count; ++b) {
        EXPECT_EQ(mol->bonds[b].type, BOND_AROMATIC);
        EXPECT_EQ(mol->bonds[b].aromatic, 1);
    }
    mol = parse("c1ccccc1-c1ccccc1");  // the written "-" joins two aromatic atoms with a single bond
    EXPECT_EQ(mol->bonds[6].type, BOND_SINGLE);
    mol = parse("c1ccccc1C");
    EXPECT_EQ(mol->bonds[6].type, BOND_SINGLE);
}

// ---------------------------------------------------------------------------
// Neighbour order that chirality refers to.

struct order_case {
    std::string smiles;
    int atom;
    std::vector<int32_t> order;
};

TEST(Parser, NeighbourOrderFollowsTheText) {
    const std::vector<order_case> cases = {
        {"N[C@@]1(F)OC1", 1, {0, 4, 2, 3}},          // N, ring partner, F, O
        {"C1CCC1", 0, {1, 3}},                       // non-chiral: partner when the ring closes
        {"C1(F)CC1", 0, {1, 2, 3}},
        {"[C@]1(F)CC1", 0, {3, 1, 2}},               // chiral: partner at the digit's place
        {"C1CCC1", 3, {2, 0}},
        // Two digits on one chiral atom: partners in the order the digits were
        // written, whichever ring closes first.
        {"[C@H]12CCCC[C@H]2CCCC1", 0, {9, 5, 1}},    // ring 2 closes first
        {"[C@@]12(F)CC1CC2", 0, {3, 5, 1, 2}},       // ring 1 closes first
        {"[C@]12(Cl)CC2CC1", 0, {5, 3, 1, 2}},
        {"F[C@]12CC2CC1", 1, {0, 5, 3, 2}},
    };
    for (const order_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(smiles_order(mol.get(), c.atom), c.order);
        EXPECT_EQ(mol->atoms[c.atom].ring_slot_count, 0);  // every slot used up
    }
}

// ---------------------------------------------------------------------------
// Size: no recursion and no stack growth with depth or length.

struct big_parse {
    std::string smiles;
    molecule_t *mol;
    char msg[256];
};

void *parse_on_thread(void *arg) {
    auto *job = static_cast<big_parse *>(arg);
    job->mol = smiles_to_molecule(job->smiles.c_str(), job->msg, sizeof job->msg);
    return nullptr;
}

// Runs the parse on a thread whose stack holds the parser state and little
// more, so recursion per atom or per branch would overflow it.
molecule_ptr parse_on_small_stack(const std::string &smiles, std::string *msg) {
    big_parse job{smiles, nullptr, ""};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    EXPECT_EQ(pthread_create(&thread, &attr, parse_on_thread, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    *msg = job.msg;
    return molecule_ptr(job.mol);
}

TEST(Parser, LongChainAndDeepBranchesOnASmallStack) {
    std::string msg;
    molecule_ptr chain = parse_on_small_stack(repeat("C", 100000), &msg);
    ASSERT_NE(chain, nullptr) << msg;
    EXPECT_EQ(chain->atom_count, 100000);
    EXPECT_EQ(chain->bond_count, 99999);
    EXPECT_EQ(chain->component_count, 1);
    EXPECT_EQ(chain->atoms[0].h_count, 3);
    EXPECT_EQ(chain->atoms[500].h_count, 2);

    const int depth = PARSER_MAX_BRANCH_DEPTH;
    molecule_ptr nested = parse_on_small_stack("C" + repeat("(C", depth) + repeat(")", depth), &msg);
    ASSERT_NE(nested, nullptr) << msg;
    EXPECT_EQ(nested->atom_count, depth + 1);
    EXPECT_EQ(nested->bond_count, depth);
    EXPECT_EQ(nested->atoms[depth].h_count, 3);

    molecule_ptr rings = parse_on_small_stack(repeat("C1CC1", 20000), &msg);  // 20,000 fused-by-chain rings
    ASSERT_NE(rings, nullptr) << msg;
    EXPECT_EQ(rings->ring_count, 20000);
    EXPECT_EQ(rings->component_count, 1);
}

// ---------------------------------------------------------------------------
// Allocation failures: every allocation of a parse is made to fail in turn.
// The result is then either null with an allocation message or a complete
// molecule (components always present), and nothing leaks.  The failing
// allocator replaces the C library's; sanitizer builds keep theirs.

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

thread_local bool allocation_watch = false;   // count live blocks and fail on the countdown
thread_local long allocation_countdown = 0;   // n > 0: the n-th allocation from now fails
thread_local bool allocation_failed = false;
thread_local long live_blocks = 0;

bool next_allocation_fails() {
    if (!allocation_watch || allocation_countdown <= 0) return false;
    if (--allocation_countdown > 0) return false;
    allocation_failed = true;
    return true;
}

void *counted(void *block) {
    if (allocation_watch && block != nullptr) ++live_blocks;
    return block;
}

}  // namespace

extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void __libc_free(void *);

extern "C" void *malloc(size_t size) { return next_allocation_fails() ? nullptr : counted(__libc_malloc(size)); }
extern "C" void *calloc(size_t n, size_t size) {
    return next_allocation_fails() ? nullptr : counted(__libc_calloc(n, size));
}
extern "C" void *realloc(void *p, size_t size) {
    if (next_allocation_fails()) return nullptr;
    if (p == nullptr) return counted(__libc_realloc(p, size));
    return __libc_realloc(p, size);  // the library never reallocates to size 0
}
extern "C" void free(void *p) {
    if (allocation_watch && p != nullptr) --live_blocks;
    __libc_free(p);
}

namespace {

TEST(Parser, EveryAllocationFailureIsOrderly) {
    const std::vector<std::string> inputs = {
        "CCO", "c1ccccc1.[Na+]", repeat("C", 2000), repeat("C1CC1", 400), "C1=CC=CC=C1" + repeat("C", 1500),
    };
    const std::vector<std::string> allocation_messages = {
        "", "Failed to add atom", "Failed to add bond", "Failed to add ring bond",
        "Failed to allocate memory for components", "Failed to allocate memory for SMILES text",
    };
    for (const std::string &smiles : inputs) {
        molecule_ptr reference = parse(smiles);
        ASSERT_NE(reference, nullptr);
        for (long k = 1;; ++k) {
            SCOPED_TRACE(smiles.substr(0, 20) + " allocation " + std::to_string(k));
            char msg[256] = "";
            live_blocks = 0;
            allocation_failed = false;
            allocation_countdown = k;
            allocation_watch = true;
            molecule_t *mol = smiles_to_molecule(smiles.c_str(), msg, sizeof msg);
            allocation_watch = false;
            allocation_countdown = 0;
            if (mol == nullptr) {
                EXPECT_NE(std::find(allocation_messages.begin(), allocation_messages.end(), msg),
                          allocation_messages.end()) << msg;
            } else {
                EXPECT_EQ(mol->atom_count, reference->atom_count);
                EXPECT_EQ(mol->bond_count, reference->bond_count);
                EXPECT_NE(mol->component_ids, nullptr);
                EXPECT_EQ(mol->component_count, reference->component_count);
                allocation_watch = true;
                molecule_free(mol);
                allocation_watch = false;
            }
            EXPECT_EQ(live_blocks, 0);  // nothing leaked
            if (!allocation_failed) {  // a parse with no failing allocation: all were tried
                EXPECT_GT(k, 3);
                break;
            }
        }
    }
}

TEST(Parser, ComponentMemoryFailureFailsTheParse) {
    // Fails each allocation in turn until the component numbers' one fails.
    for (const char *smiles : {"CCC", "C.C.C"}) {
        bool hit = false;
        for (long k = 1; !hit; ++k) {
            char msg[256] = "";
            allocation_failed = false;
            allocation_countdown = k;
            allocation_watch = true;
            molecule_t *mol = smiles_to_molecule(smiles, msg, sizeof msg);
            allocation_watch = false;
            allocation_countdown = 0;
            ASSERT_TRUE(allocation_failed) << "no allocation for the components";
            if (std::string(msg) == "Failed to allocate memory for components") {
                EXPECT_EQ(mol, nullptr);
                hit = true;
            }
            molecule_free(mol);
        }
    }
}

#endif  // !__SANITIZE_ADDRESS__ && !__SANITIZE_THREAD__

}  // namespace
