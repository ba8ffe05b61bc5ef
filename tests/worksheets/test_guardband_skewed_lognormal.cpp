// Guardbands solved in the guardband worksheet on skewed lognormal analyses (physical limits near
// the nominal, single- and two-sided tolerances, the false accept, false reject and equal-risk
// keys, multipliers and k-factors): every digit the worksheet shows is that of the root of an
// independent risk computed here, and the risks at the multipliers shown meet the target to the
// digits the worksheet shows them with.
//
// The independent risk: the lognormal SU (ln|v - x0| normal with mean mu and deviation sigma,
// its mode the nominal) measured with a normal error of deviation u = MTE limit / z(0.975),
// integrated in long double over ln|v - x0| by adaptive Gauss-Kronrod (7 / 15 points) with
// break points at every acceptance and tolerance edge and across the density. The false reject
// risk is integrated directly as P(in tolerance, rejected) and the false accept risk from
// P(out of tolerance, accepted), so that no small risk is the difference of two large figures.
// A unit is accepted when its measured value lies within the acceptance interval: between the
// two acceptance limits of a two-sided tolerance; for a single-sided tolerance whose physical
// limit bounds the tolerance interval, between the physical limit and the acceptance limit (a
// reading beyond the physical limit is no reading of an in-tolerance unit: it is rejected); for
// one whose physical limit lies beyond the tolerance limit, on the tolerance's side of the
// acceptance limit. (Accepting such readings instead would move the first case's root to
// 1.0169613488 / k -0.4986544906: the program rejects them, as its risk integrals do everywhere.)
#include "worksheets/ui/GuardbandAnalysis.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "worksheets/plain/GuardbandModel.h"

#include "LocalNumber.h"
#include "WorksheetTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vx {
namespace {

using Real = long double;
constexpr Real kInfinity = std::numeric_limits<Real>::infinity();

Real Phi(Real x) {
    return 0.5L * std::erfc(-x / std::sqrt(2.0L));
}

Real InvPhi(Real p) {
    return boost::math::quantile(boost::math::normal_distribution<Real>(), p);
}

// Adaptive Gauss-Kronrod 7 / 15 on [a, b]: a panel whose two rules differ by more than tol or
// by more than 1e-15 of its sum is halved, each half given tol / 2 (at most 30 halvings deep).
// Where the rules agree so far, the 15-point sum (exact to degree 23) is right to far more.
Real Integrate(const std::function<Real(Real)>& f, Real a, Real b, Real tol, int depth = 30) {
    static constexpr std::array<Real, 8> x = {
        0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
        0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
        0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
        0.207784955007898467600689403773245L, 0.0L};
    static constexpr std::array<Real, 8> wk = {
        0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
        0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
        0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
        0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
    static constexpr std::array<Real, 4> wg = {
        0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
        0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};
    const Real c = (a + b) / 2, h = (b - a) / 2;
    Real kronrod = 0, gauss = 0;
    for (int i = 0; i < 8; ++i) {
        const Real fx = i == 7 ? f(c) : f(c - h * x[i]) + f(c + h * x[i]);
        kronrod += wk[i] * fx;
        if (i % 2 == 1) {
            gauss += wg[i / 2] * fx;
        }
    }
    kronrod *= h;
    gauss *= h;
    if (std::fabs(kronrod - gauss) <= std::max(tol, 1e-15L * std::fabs(kronrod)) || depth == 0) {
        return kronrod;
    }
    return Integrate(f, a, c, tol / 2, depth - 1) + Integrate(f, c, b, tol / 2, depth - 1);
}

// One row of the table: the analysis, the key and the target typed in the worksheet.
enum class Key { FalseAccept, FalseReject, Equal };

struct SkewedCase {
    const char* what;
    char sided; // '2' two-sided, 'U' single-sided upper, 'L' single-sided lower
    double mode, lower, upper, phys; // phys: single-sided only
    double pct, mteLimit;            // SU % in tolerance; the MTE +-limit at 95 %
    int convention;                  // 0 consumer, 1 producer
    Key key;
    bool kFactors;      // two-sided: symmetric k-factors (else symmetric multipliers)
    const char* target; // the entered risk in %
};

// The analysis's risks as this test computes them, for acceptance limits L and U.
struct Reference {
    char sided = '2';
    bool above = true; // the distribution lies above its origin x0
    Real x0 = 0, mu = 0, sigma = 0, u = 0;
    Real inLo = -kInfinity, inHi = kInfinity; // the tolerance interval of v
    Real phys = 0;
    bool bounded = false; // single-sided: the physical limit bounds the tolerance interval
    int convention = 0;

    Real valueAt(Real w) const { return above ? x0 + std::exp(w) : x0 - std::exp(w); }
    Real logDistance(Real v) const {
        const Real d = above ? v - x0 : x0 - v;
        return d > 0 ? std::log(d) : -kInfinity;
    }

    void acceptance(Real L, Real U, Real& a1, Real& a2) const {
        a1 = L;
        a2 = U;
        if (sided == 'U') {
            a1 = bounded ? phys : -kInfinity;
        } else if (sided == 'L') {
            a2 = bounded ? phys : kInfinity;
        }
    }

    // The integral of the density of w = ln|v - x0| times g(v) over [w1, w2], broken at the
    // acceptance and tolerance edges and across the density.
    Real integral(const std::function<Real(Real)>& g, Real w1, Real w2, Real a1, Real a2) const {
        w1 = std::max(w1, mu - 14 * sigma);
        w2 = std::min(w2, mu + 14 * sigma);
        if (!(w1 < w2)) {
            return 0;
        }
        std::vector<Real> breaks = {w1, w2};
        for (int j = -14; j <= 14; ++j) {
            breaks.push_back(mu + j * sigma);
        }
        for (const Real edge : {a1, a2, inLo, inHi}) {
            for (const Real k : {-12.0L, -6.0L, -3.0L, -1.5L, 0.0L, 1.5L, 3.0L, 6.0L, 12.0L}) {
                if (std::isfinite(edge)) {
                    breaks.push_back(logDistance(edge + k * u));
                }
            }
        }
        std::sort(breaks.begin(), breaks.end());
        const auto integrand = [&](Real w) {
            const Real z = (w - mu) / sigma;
            return std::exp(-z * z / 2) / (sigma * std::sqrt(2 * std::acos(-1.0L))) * g(valueAt(w));
        };
        Real sum = 0;
        for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
            const Real a = std::max(breaks[i], w1), b = std::min(breaks[i + 1], w2);
            if (a < b) {
                sum += Integrate(integrand, a, b, 1e-22L);
            }
        }
        return sum;
    }

    void risks(Real L, Real U, Real& FA, Real& FR) const {
        Real a1 = 0, a2 = 0;
        acceptance(L, U, a1, a2);
        const auto reject = [&](Real v) {
            return (std::isfinite(a1) ? Phi((a1 - v) / u) : 0) +
                   (std::isfinite(a2) ? Phi((v - a2) / u) : 0);
        };
        const auto accept = [&](Real v) {
            const Real lo = std::isfinite(a1) ? a1 : -kInfinity;
            const Real hi = std::isfinite(a2) ? a2 : kInfinity;
            if (std::isfinite(lo) && (!std::isfinite(hi) || v < (lo + hi) / 2)) {
                return Phi((v - lo) / u) - (std::isfinite(hi) ? Phi((v - hi) / u) : 0);
            }
            return Phi((hi - v) / u) - (std::isfinite(lo) ? Phi((lo - v) / u) : 0);
        };
        Real wIn1 = logDistance(inLo), wIn2 = logDistance(inHi);
        if (!above) {
            std::swap(wIn1, wIn2);
        }
        FR = integral(reject, wIn1, wIn2, a1, a2);
        const Real outAccepted =
            integral(accept, -kInfinity, wIn1, a1, a2) + integral(accept, wIn2, kInfinity, a1, a2);
        const Real pin = Phi((wIn2 - mu) / sigma) - Phi((wIn1 - mu) / sigma);
        const Real accepted = pin - FR + outAccepted;
        FA = convention == 1 ? outAccepted : outAccepted / accepted;
    }
};

// The lognormal of the case: single-sided, the shape whose mode is the nominal with the
// tolerance limit at the % in tolerance; two-sided, the origin beyond the nearer limit at which
// both limits lie at the central quantiles of the % in tolerance, found by bisection.
Reference MakeReference(const SkewedCase& c) {
    Reference r;
    r.sided = c.sided;
    r.convention = c.convention;
    r.u = Real(c.mteLimit) / InvPhi(0.975L);
    const Real p = Real(c.pct) / 100, M = c.mode, a = c.lower, b = c.upper;
    if (c.sided == '2') {
        r.inLo = a;
        r.inHi = b;
        r.above = b - M > M - a; // the origin lies below the lower limit
        const Real z = InvPhi((1 + p) / 2);
        const auto shape = [&](Real x0, Real& sigma, Real& mu) {
            const Real dn = std::fabs(a - x0), df = std::fabs(b - x0);
            sigma = std::fabs(std::log(df / dn)) / (2 * z);
            mu = (std::log(dn) + std::log(df)) / 2;
        };
        // The mode condition mu - sigma^2 = ln|M - x0|: negative next to the near limit,
        // positive far beyond it.
        const auto residual = [&](Real x0) {
            Real sigma = 0, mu = 0;
            shape(x0, sigma, mu);
            return mu - sigma * sigma - std::log(std::fabs(M - x0));
        };
        const Real near = r.above ? a : b, outward = r.above ? -1 : 1, span = b - a;
        Real inner = near + outward * 1e-12L * span, outer = near + outward * 1e6L * span;
        EXPECT_LT(residual(inner), 0);
        EXPECT_GT(residual(outer), 0);
        for (int i = 0; i < 400; ++i) {
            const Real mid = (inner + outer) / 2;
            (residual(mid) < 0 ? inner : outer) = mid;
        }
        r.x0 = (inner + outer) / 2;
        shape(r.x0, r.sigma, r.mu);
        return r;
    }
    const Real limit = c.sided == 'U' ? b : a;
    r.phys = c.phys;
    r.x0 = c.phys;
    r.above = limit > r.phys;
    r.bounded = (c.sided == 'U') == r.above;
    (c.sided == 'U' ? r.inHi : r.inLo) = limit;
    const Real logRatio = std::log((limit - r.phys) / (M - r.phys)), z = InvPhi(p);
    // Bounded: P(|v - x0| < |limit - x0|) = p, sigma^2 + z sigma = ln r. Beyond: P(|v - x0| >
    // |limit - x0|) = p, sigma^2 - z sigma = ln r (ln r < 0), the narrower of its two shapes.
    r.sigma = r.bounded ? (-z + std::sqrt(z * z + 4 * logRatio)) / 2
                        : (z - std::sqrt(z * z + 4 * logRatio)) / 2;
    r.mu = std::log(std::fabs(M - r.x0)) + r.sigma * r.sigma;
    return r;
}

// The texts x shows with the decimals of shown, and those of x a hair either side (a root on
// the rounding point of the last decimal shown may show either way).
bool ShowsAs(const QString& shown, Real x) {
    const std::string text = shown.toStdString();
    const std::string mask = DecimalFormatMask(CountDecimals(text));
    const double hair = 1e-12 * std::max(1.0, std::fabs(double(x)));
    for (const double y : {double(x), double(x) - hair, double(x) + hair}) {
        if (FormatNumber(y, mask) == text) {
            return true;
        }
    }
    return false;
}

class GuardbandSkewedLogNormalTest : public test::WorksheetWindowTest {
protected:
    // The case's analysis in the main window and the state, the worksheet opened over it.
    GuardbandAnalysis* Open(const SkewedCase& c) {
        SetUp(); // a new analysis for each case
        QRadioButton* option = c.sided == '2'   ? main->TwoSideOption
                               : c.sided == 'U' ? main->SingleUpperOption
                                                : main->SingleLowerOption;
        option->setChecked(true);
        main->PhysLimitRequired->setChecked(c.sided != '2');
        AnalysisState& s = state();
        s.SUMode = c.mode;
        s.SULowerLimit = c.lower;
        s.SUUpperLimit = c.upper;
        s.SULowerOffset = c.mode - c.lower;
        s.SUUpperOffset = c.upper - c.mode;
        s.PhysLimitEntered = c.sided != '2';
        s.SUPhysLimit = c.sided != '2' ? c.phys : 0;
        s.SUPctInTol = c.pct;
        s.MTENominal = c.mode;
        s.MTEUpperLimit = c.mode + c.mteLimit;
        s.MTELowerLimit = c.mode - c.mteLimit;
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit = c.mteLimit;
        s.MTEPctInTol = 95;
        s.FalseAcceptConvention = c.convention;
        s.EqRatioCompute = false;
        s.EqRatioBeep = false;
        s.InputsChanged = true;
        main->RefreshMainScreen();
        return openWindow(GuardbandAnalysisInstance());
    }

    static void Type(QLineEdit* box, const char* keys) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(QLatin1String(keys)));
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

// The reference against figures of the same model from mpmath (quad at 30 digits): the single-
// sided upper case of the first row at the acceptance limit 5, FA 0.00189520602443885136 and FR
// 0.00203218386293840837; the two-sided 9.9 / 12 case's origin 9.83740135384395264821.
TEST_F(GuardbandSkewedLogNormalTest, TheReferenceAgreesWithAHighPrecisionIntegration) {
    const Reference single =
        MakeReference({"", 'U', 2, 0, 5, 0, 95, 0.2, 0, Key::FalseReject, false, "0.1"});
    Real FA = 0, FR = 0;
    single.risks(-kInfinity, 5, FA, FR);
    EXPECT_NEAR(double(FA), 0.00189520602443885136, 1e-17);
    EXPECT_NEAR(double(FR), 0.00203218386293840837, 1e-17);
    const Reference twoSided =
        MakeReference({"", '2', 10, 9.9, 12, 0, 95, 0.2, 0, Key::Equal, false, ""});
    EXPECT_NEAR(double(twoSided.x0), 9.83740135384395264821, 1e-13);
}

TEST_F(GuardbandSkewedLogNormalTest, SolvedGuardbandsShowOnlyDigitsOfTheRoot) {
    constexpr Key FA = Key::FalseAccept, FR = Key::FalseReject, EQ = Key::Equal;
    const SkewedCase cases[] = {
        // The single-sided upper tolerance 5 on 2 above the physical limit 0 at 95 %, the MTE
        // +-0.2: false reject 0.1 % at the multiplier 1.0169615566 (k -0.4986606005).
        {"upper bounded by 0, FR", 'U', 2, 0, 5, 0, 95, 0.2, 0, FR, false, "0.1"},
        {"upper bounded by 0, FA", 'U', 2, 0, 5, 0, 95, 0.2, 0, FA, false, "0.1"},
        {"upper bounded by 0, equal", 'U', 2, 0, 5, 0, 95, 0.2, 0, EQ, false, ""},
        {"upper bounded by 1.5, FR", 'U', 2, 0, 5, 1.5, 95, 0.2, 0, FR, false, "0.3"},
        {"upper bounded by 1.8, FA producer", 'U', 2, 0, 5, 1.8, 95, 0.2, 1, FA, false, "0.05"},
        {"lower bounded by 2.5, equal", 'L', 2, -1, 5, 2.5, 95, 0.2, 0, EQ, false, ""},
        {"lower bounded by 2.5, FR", 'L', 2, -1, 5, 2.5, 95, 0.2, 0, FR, false, "0.3"},
        {"upper below the physical limit 4, FA", 'U', 2, 0, 2.5, 4, 95, 0.2, 0, FA, false, "0.5"},
        {"upper below the physical limit 4, equal", 'U', 2, 0, 2.5, 4, 95, 0.2, 0, EQ, false, ""},
        {"lower above the physical limit 0.5, FR", 'L', 2, 1.5, 5, 0.5, 95, 0.2, 0, FR, false, "1"},
        {"two-sided 9.9 / 12, multipliers, FR", '2', 10, 9.9, 12, 0, 95, 0.2, 0, FR, false, "1"},
        {"two-sided 9.9 / 12, multipliers, equal", '2', 10, 9.9, 12, 0, 95, 0.2, 0, EQ, false, ""},
        {"two-sided 9.9 / 12, k-factors, FA", '2', 10, 9.9, 12, 0, 95, 0.2, 0, FA, true, "0.1"},
        {"two-sided 9.9 / 12, k-factors, equal", '2', 10, 9.9, 12, 0, 95, 0.2, 0, EQ, true, ""},
        {"two-sided 8 / 10.1, k-factors, FR producer", '2', 10, 8, 10.1, 0, 90, 0.1, 1, FR, true,
         "2"},
        {"two-sided 8 / 10.1, multipliers, FA", '2', 10, 8, 10.1, 0, 90, 0.1, 0, FA, false, "0.5"},
    };
    for (const SkewedCase& c : cases) {
        SCOPED_TRACE(c.what);
        GuardbandAnalysis* w = Open(c);
        if (c.sided == '2') {
            (c.kFactors ? w->chk_SymmetricK : w->SymmetryCheckBox)->setChecked(true);
        }
        QRadioButton* key = c.key == EQ   ? w->opt_EqualizeRisks
                            : c.key == FA ? w->opt_FARisk
                                          : w->opt_FRRisk;
        key->click();
        if (c.key != EQ) {
            Type(c.key == FA ? w->FARiskBox : w->FRRiskBox, c.target);
            Type(c.key == FA ? w->FARiskUnitsBox : w->FRRiskUnitsBox, "%");
        }
        w->cmdComputeGuardbands->click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;

        // The root of the test's own risk difference, bracketed about the figure shown.
        const Reference ref = MakeReference(c);
        const AnalysisState& s = state();
        const Real C = c.mode - c.lower, D = c.upper - c.mode;
        const bool inK = c.sided == '2' && c.kFactors;
        const auto limits = [&](Real x, Real& L, Real& U) {
            L = inK ? c.mode - (C - x * ref.u) : c.mode - x * C;
            U = inK ? c.mode + (D - x * ref.u) : c.mode + x * D;
        };
        const Real target = c.key == EQ ? 0 : Real(ParseNumber(c.target, kPointSeparators)) / 100;
        const auto difference = [&](Real x) {
            Real L = 0, U = 0, fa = 0, fr = 0;
            limits(x, L, U);
            ref.risks(L, U, fa, fr);
            return c.key == EQ ? fa - fr : (c.key == FA ? fa : fr) - target;
        };
        const bool upperSide = c.sided != 'L';
        QLineEdit* shownBox = inK         ? w->txt_kFactor[0]
                              : upperSide ? w->UpperMultiplierBox
                                          : w->LowerMultiplierBox;
        const Real shown = ParseNumber(shownBox->text().toStdString());
        Real a = shown - 1e-6L, b = shown + 1e-6L;
        const bool negativeAtA = difference(a) < 0;
        ASSERT_NE(negativeAtA, difference(b) < 0) << "no root within 1e-6 of the figure shown";
        for (int i = 0; i < 60; ++i) {
            const Real mid = (a + b) / 2;
            ((difference(mid) < 0) == negativeAtA ? a : b) = mid;
        }
        const Real root = (a + b) / 2;

        // Every digit shown right: each side's multiplier and the k-factor beside it.
        for (const GuardSide side : {GuardSide::Upper, GuardSide::Lower}) {
            if (!HasGuardSide(s, side)) {
                continue;
            }
            const int i = static_cast<int>(side);
            const Real T = side == GuardSide::Upper ? D : C;
            const Real m = inK ? 1 - root * ref.u / T : root;
            const Real k = inK ? root : (1 - root) * T / ref.u;
            QLineEdit* multiplierBox = i == 0 ? w->UpperMultiplierBox : w->LowerMultiplierBox;
            EXPECT_TRUE(ShowsAs(multiplierBox->text(), m))
                << i << " multiplier " << multiplierBox->text().toStdString() << " root "
                << double(m);
            EXPECT_TRUE(ShowsAs(w->txt_kFactor[i]->text(), k))
                << i << " k-factor " << w->txt_kFactor[i]->text().toStdString() << " root "
                << double(k);
        }

        // The risks at the multipliers shown meet the target to the digits shown: the
        // worksheet's own Compute Risks, and the test's risks at those multipliers.
        w->CmdCompute->click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        const auto shownMultiplier = [&](GuardSide side) -> Real {
            if (!HasGuardSide(s, side)) {
                return 1; // the open side's limit is no acceptance limit
            }
            QLineEdit* box =
                side == GuardSide::Upper ? w->UpperMultiplierBox : w->LowerMultiplierBox;
            return ParseNumber(box->text().toStdString());
        };
        Real fa = 0, fr = 0;
        ref.risks(c.mode - shownMultiplier(GuardSide::Lower) * C,
                  c.mode + shownMultiplier(GuardSide::Upper) * D, fa, fr);
        // A risk box pair's figure as a fraction, and half a unit of its last digit: the risk
        // shown stands for every risk within that of it.
        struct ShownRisk {
            Real fraction, halfDigit;
        };
        const auto shownRisk = [](QLineEdit* box, QLineEdit* units) {
            const std::string t = box->text().toStdString();
            const Real scale = units->text() == QLatin1String("%") ? 100 : 1e6;
            return ShownRisk{ParseNumber(t) / scale,
                             0.5L * std::pow(10.0L, -CountDecimals(t)) / scale * (1 + 1e-9L)};
        };
        const ShownRisk faShown = shownRisk(w->FARiskBox, w->FARiskUnitsBox);
        const ShownRisk frShown = shownRisk(w->FRRiskBox, w->FRRiskUnitsBox);
        EXPECT_LE(std::fabs(faShown.fraction - fa), faShown.halfDigit) << double(fa);
        EXPECT_LE(std::fabs(frShown.fraction - fr), frShown.halfDigit) << double(fr);
        if (c.key == EQ) {
            const auto text = [](Real fraction) {
                const WorksheetRiskDisplay d = ComputedRiskDisplay(double(fraction));
                return d.text + " " + d.units;
            };
            EXPECT_EQ(text(fa), text(fr));
            EXPECT_EQ(w->FARiskBox->text(), w->FRRiskBox->text());
        } else {
            const ShownRisk keyed = c.key == FA ? faShown : frShown;
            EXPECT_LE(std::fabs(keyed.fraction - target), keyed.halfDigit);
            EXPECT_LE(std::fabs((c.key == FA ? fa : fr) - target), keyed.halfDigit);
        }
        UnloadGuardbandAnalysis();
    }
}

} // namespace
} // namespace vx
