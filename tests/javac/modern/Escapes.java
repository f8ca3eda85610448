/**
 * Names with escapes.
 */
public cl\u0061ss Escapes {
    /**
     * Sets.
     * @param caf\u00e9 the coffee
     * @param b the b
     */
    public void set(int caf\u00e9, int \u0062, int n\u00e4me) {}

    /** A field. */\u0020p\u0075blic int \uuu0061ge;

    /** Two fields. */
    public int p\u002c q\u003b

    \u0040Deprecated /** Runs. */ public void run\u0028int x\u0029 {}

    /**
     * Makes one.
     */
    public <\u0054> Escapes(\u0054 \u0061) {}
}
