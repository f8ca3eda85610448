/**
 * Holds comments behind annotations and modifiers.
 */
public class Misplaced {
    @Deprecated /** Inline. */ public void f(int x) {}

    @Deprecated
    /**
     * On its own lines.
     * @param y the y
     */
    public static void g(int y) {}

    public /** Field. */ int h;

    /** In front. */
    @Deprecated
    /** Stray. */
    public void k() {}

    @SuppressWarnings("unused") public/** Touching. */final int n = 1;

    @Deprecated /** Inner. */
    public static class Inner {
    }
}
