// SPDX-License-Identifier: GPL-3.0-or-later
// The Calculate command in the oracle's arithmetic: read, check, compute, judge. A window is not
// needed: the screen is a few texts, and the change handler of Edit1 is modelled where the cap
// writes it.
#include "Oracle.h"

namespace oracle {

namespace {

// Ends the command, like the failures of the core do.
struct Failed {
    FailureKind kind;
};

std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

class Run {
public:
    Run(Outcome& outcome, char16_t separator, bool checkOff)
        : m_out(outcome), m_separator(separator), m_checkOff(checkOff) {}

    // A click with the handler boundary around it: a failure is shown, and nothing else.
    void Click() {
        try {
            Command();
        } catch (const Failed& failed) {
            m_out.failures.push_back(failed.kind);
        }
    }

private:
    Extended Read(int field) {
        const Reading reading = ReadNumber(m_out.screen.fields[field], m_separator);
        if (reading.kind != Reading::Kind::Number) {
            throw Failed{FailureKind::Convert};
        }
        if (!reading.settled) {
            m_out.unsettledInput = true;
        }
        return reading.value;
    }

    static double Stored(Extended value) {
        const oracle::Stored stored = Store(value);
        if (stored.overflow) {
            throw Failed{FailureKind::Overflow};
        }
        return stored.value;
    }

    static double Whole(double value) {
        const Rounded rounded = RoundHalfEven(value);
        if (rounded.invalid) {
            throw Failed{FailureKind::InvalidOp};
        }
        return static_cast<double>(rounded.value);
    }

    void Blank() {
        m_out.screen.verdict = Verdict::Blank;
        m_out.screen.torqueText = u" ";
        m_out.screen.stressText = u" ";
    }

    void Command() {
        Numbers& n = m_out.numbers;
        // 1. Each field is stored before the next one is read.
        n.diameter = Stored(Read(0));
        n.straightLength = Stored(Read(1));
        n.twistAngle = Stored(Read(2));
        n.shearModulus = Stored(Read(3));
        n.permissibleShearStress = Stored(Read(4));
        // 2., 3. Length, then diameter.
        if (n.straightLength == 0) {
            m_out.boxes.push_back(Box::PromptLength);
            return Blank();
        }
        if (n.diameter == 0) {
            m_out.boxes.push_back(Box::PromptDiameter);
            return Blank();
        }
        // 4. The cap. Edit1's change handler runs inside the write, with the old diameter
        //    still stored; no field is empty, for all five have just been read.
        if (n.diameter > 25) {
            m_out.boxes.push_back(Box::NoticeDiameterMax);
            if (m_out.screen.fields[0] != u"25") {
                m_out.screen.fields[0] = u"25";
                if (n.diameter != 0 && n.straightLength != 0 && n.twistAngle != 0 &&
                    n.shearModulus != 0 && n.permissibleShearStress != 0) {
                    Click();
                }
            }
            n.diameter = 25;
        }
        // 5., 6. Angle, then permissible stress.
        if (n.twistAngle == 0) {
            m_out.boxes.push_back(Box::PromptTwistAngle);
            return Blank();
        }
        if (n.permissibleShearStress == 0) {
            m_out.boxes.push_back(Box::PromptPermissibleStress);
            return Blank();
        }
        // 7. The chain, every result passing through a stored double.
        n.torque = Stored(Torque(n.diameter, n.straightLength, n.twistAngle, n.shearModulus));
        n.torque = Whole(n.torque);
        n.shearStress = Stored(ShearStress(n.torque, n.diameter));
        const double shownStress = Whole(n.shearStress);
        m_out.screen.stressText =
            Wide(WriteNumber(static_cast<Extended>(shownStress), static_cast<char>(m_separator))) +
            u" N/mm^2";
        n.torque = Stored(Divide(n.torque, 1000));
        m_out.screen.torqueText =
            Wide(WriteNumber(n.torque, static_cast<char>(m_separator))) + u" Nm";
        // 8. The stress check.
        Check();
    }

    // Each comparison that holds writes, the later over the earlier; each reads the permissible
    // stress afresh at extended precision. Our rule for a stress exactly on 0.95 P: borderline.
    // A stress of either sign is judged by its magnitude.
    void Check() {
        if (m_checkOff) {
            m_out.screen.verdict = Verdict::CheckOff;
            return;
        }
        const double signedStress = m_out.numbers.shearStress;
        const Extended stress = signedStress < 0 ? -signedStress : signedStress;
        if (Multiply(Read(4), BorderlineFactor()) <= stress) {
            m_out.screen.verdict = Verdict::Borderline;
        }
        if (Read(4) <= stress) {
            m_out.screen.verdict = Verdict::OutOfRange;
            m_out.screen.torqueText = u" ";
        }
        if (Multiply(Read(4), BorderlineFactor()) > stress) {
            m_out.screen.verdict = Verdict::Ok;
        }
    }

    Outcome& m_out;
    const char16_t m_separator;
    const bool m_checkOff;
};

}  // namespace

Outcome Calculate(const Numbers& numbers, const Screen& screen, char16_t separator, bool checkOff) {
    Outcome outcome;
    outcome.numbers = numbers;
    outcome.screen = screen;
    Run(outcome, separator, checkOff).Click();
    return outcome;
}

}  // namespace oracle
